# Reference values for the GARCH likelihood, its maximum and the variance of
# the estimates from the outer product of the scores.
# Run from this folder: Rscript garch_likelihood.R
# R 4.x with fGarch (4022.89 or later) and datasets; writes
#   garch_dem2gbp_input.csv   the DEM/GBP daily returns (fGarch's dem2gbp)
#   garch_dax_input.csv       DAX daily log returns x 100 (EuStockMarkets)
#   garch_likelihood.csv      estimates, log-likelihoods and OPG variances
suppressMessages(library(fGarch))
options(digits = 17)

data(dem2gbp)
dem <- as.numeric(dem2gbp[, 1])
dax <- 100 * diff(log(as.numeric(EuStockMarkets[, "DAX"])))
write.csv(data.frame(y = sprintf("%.17g", dem)), "garch_dem2gbp_input.csv", row.names = FALSE, quote = FALSE)
write.csv(data.frame(y = sprintf("%.17g", dax)), "garch_dax_input.csv", row.names = FALSE, quote = FALSE)

# Log-likelihood contributions of y = mu + e, V(t) = d + gamma V(t-1) + beta e(t-1)^2.
# rule "repeat": e(0)^2 is the mean squared error s2 and V(0) is V(1) itself,
#   so V(1) = (d + beta s2)(1 + gamma);
# rule "mean":   e(0)^2 = V(0) = s2 (the benchmark's rule).
terms <- function(p, y, rule) {
  mu <- p[1]; d <- p[2]; g <- p[3]; b <- p[4]
  e <- y - mu; n <- length(e); s2 <- mean(e^2)
  V <- numeric(n)
  V[1] <- if (rule == "repeat") (d + b * s2) * (1 + g) else d + b * s2 + g * s2
  for (t in 2:n) V[t] <- d + b * e[t - 1]^2 + g * V[t - 1]
  -0.5 * e^2 / V - 0.5 * log(V) - 0.5 * log(2 * pi)
}
negll <- function(p, y, rule) {
  if (p[2] <= 0 || p[3] < 0 || p[4] < 0) return(1e30)
  -sum(terms(p, y, rule))
}
fit <- function(y, rule) {
  p <- c(mean(y), 0.1 * var(y), 0.5, 0.2)
  for (i in 1:20) {
    o <- optim(p, negll, y = y, rule = rule, method = "Nelder-Mead",
               control = list(reltol = 1e-16, maxit = 20000, parscale = abs(p) + 0.01))
    p <- o$par
  }
  o <- optim(p, negll, y = y, rule = rule, method = "BFGS",
             control = list(reltol = 1e-16, maxit = 10000, parscale = abs(p) + 0.01, ndeps = rep(1e-6, 4)))
  list(par = o$par, ll = -o$value)
}
opg <- function(p, y, rule, h = 1e-4) {
  n <- length(y); S <- matrix(0, n, 4)
  for (j in 1:4) {
    up <- p; up[j] <- up[j] + h; dn <- p; dn[j] <- dn[j] - h
    S[, j] <- (terms(up, y, rule) - terms(dn, y, rule)) / (2 * h)
  }
  solve(crossprod(S) / n)
}
rows <- list()
add <- function(case, par, ll, V = matrix(NA, 4, 4)) {
  rows[[length(rows) + 1]] <<- data.frame(case = case, mu = par[1], d = par[2], gamma1 = par[3], beta1 = par[4],
                                         ll = ll, V = paste(sprintf("%.17g", as.vector(t(V))), collapse = " "))
}
for (rule in c("repeat", "mean")) {
  f <- fit(dem, rule); add(paste0("dem2gbp_", rule), f$par, f$ll, opg(f$par, dem, rule))
  f <- fit(dax, rule); add(paste0("dax_", rule), f$par, f$ll, opg(f$par, dax, rule))
}
# Published benchmark (Fiorentini, Calzolari and Panattoni 1996; McCullough and
# Renfro 1999): GARCH(1,1) on the DEM/GBP returns, pre-sample values the mean
# squared residual.
add("dem2gbp_published", c(-0.00619041, 0.0107613, 0.805974, 0.153134), -1106.60788)
g <- garchFit(~ garch(1, 1), data = dem, trace = FALSE)
cf <- coef(g)
add("dem2gbp_fgarch", c(cf["mu"], cf["omega"], cf["beta1"], cf["alpha1"]), -g@fit$llh)
out <- do.call(rbind, rows)
for (col in c("mu", "d", "gamma1", "beta1", "ll")) out[[col]] <- sprintf("%.17g", out[[col]])
write.csv(out, "garch_likelihood.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, R.version$minor, "fGarch", as.character(packageVersion("fGarch")), "\n")
print(out[, 1:6])
