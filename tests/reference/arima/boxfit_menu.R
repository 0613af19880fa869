# Reference values of BOXFIT's what-next menu:
# - the joint Wald test that both ARMA coefficients of the ARMA(1,1) model
#   with intercept of arima_cls.R are zero, from the plain variance matrix
#   sigma^2 (D'D/m)^-1 (sigma^2 = RSS / (m - K)) and from the
#   heteroskedasticity-consistent A^-1 B A^-1, D the derivatives of the
#   one-step fitted values at the least-squares estimate;
# - the normal-kernel estimate of the error density of a residual series on
#   101 points of the range symmetric about zero (cut at the shorter tail),
#   window width h = c s n^(-1/5), beside the normal density with the
#   residuals' standard error (divisor n).
# Run from the repository root or this folder: Rscript boxfit_menu.R
# R 4.x, package stats only. Reads arima_arma11_input.csv (arima_cls.R);
# writes error_density_input.csv, boxfit_wald.csv and error_density.csv.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
options(digits = 17)

source(file.path(here, "css_stages.R"))
y <- read.csv(file.path(here, "arima_arma11_input.csv"))$y
resid11 <- function(p) ma_stage(ar_stage(y - p[1], p[2], 1), p[3], 1)
css <- function(p) sum(resid11(p)^2)
o <- optim(c(mean(y), 0, 0), css, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-6, 3)))
o <- optim(o$par, css, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-7, 3)))
b <- o$par
m <- length(y); K <- 3
# Fitted values g = y - e; their derivatives by central differences.
D <- sapply(1:K, function(j) {
  h <- 1e-5; up <- b; dn <- b; up[j] <- up[j] + h; dn[j] <- dn[j] - h
  ((y - resid11(up)) - (y - resid11(dn))) / (2 * h)
})
u <- resid11(b)
A <- crossprod(D) / m
V <- sum(u^2) / (m - K) * solve(A)
B <- crossprod(D * u) / m
W <- solve(A) %*% B %*% solve(A)
s <- 2:3
wald <- m * drop(t(b[s]) %*% solve(V[s, s]) %*% b[s])
wald_hc <- m * drop(t(b[s]) %*% solve(W[s, s]) %*% b[s])
write.csv(data.frame(test = c("plain", "hc"), wald = c(wald, wald_hc),
                     p = pchisq(c(wald, wald_hc), 2, lower.tail = FALSE)),
          file.path(here, "boxfit_wald.csv"), row.names = FALSE)

# The density: a skewed residual series, its longer tail on the right.
set.seed(1218)
e <- c(rnorm(70), rexp(10, 0.5))
e <- e - mean(e)
write.csv(data.frame(u = e), file.path(here, "error_density_input.csv"), row.names = FALSE)
density_rows <- function(e, c, unit) {
  n <- length(e)
  se <- sqrt(sum((e - mean(e))^2) / n)
  half <- min(abs(min(e)), max(e))
  s <- if (unit) 1 else se
  h <- c * s * n^(-0.2)
  grid <- -half + 2 * half * (0:100) / 100
  kernel <- sapply(grid, function(x) mean(dnorm((x - e) / h)) / h)
  normal <- dnorm(grid, 0, se)
  data.frame(c = c, unit = as.integer(unit), se = se, h = h, u = grid, kernel = kernel, normal = normal)
}
out <- rbind(density_rows(e, 1, FALSE), density_rows(e, 0.5, TRUE))
write.csv(out, file.path(here, "error_density.csv"), row.names = FALSE)
# The standard error of the ARMA(1,1) residuals, as the density form shows it.
cat("arma11 residual se:", sqrt(sum((u - mean(u))^2) / m), "\n")
print(data.frame(wald = wald, wald_hc = wald_hc))
