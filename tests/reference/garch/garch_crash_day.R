# Reference maxima of the GARCH(1,1) likelihood on the DM/GBP returns with one
# crash day: observation 1001 of the 1,974 returns set to -20. The likelihood
# is that of garch_likelihood.R, rule "repeat" (e(0)^2 the mean squared
# error, V(0) = V(1)), the program's own.
# Run from this folder: Rscript garch_crash_day.R
# R 4.x, base and stats only (optim); reads garch_dem2gbp_input.csv and writes
#   garch_crash_day_input.csv   the series with the crash day
#   garch_crash_day.csv         the maxima the multi-start search finds
# The surface has three maxima that an optimiser started at random settles in:
# the highest, with beta1 on its bound 0 (the derivative of the
# log-likelihood in beta1 is negative there), one on the bound gamma1 = 0, and
# an interior one whose variance process is explosive (gamma1 + beta1 > 1).
# A single optimiser call reaches the highest only from some starts, so the
# search below starts from many random points, refines every end with
# L-BFGS-B inside the bounds, and then polishes each distinct maximum on its
# face of the bounds with repeated Nelder-Mead and BFGS.
options(digits = 17)
dem <- as.numeric(read.csv("garch_dem2gbp_input.csv")$y)
y <- dem
y[1001] <- -20
write.csv(data.frame(y = sprintf("%.17g", y)), "garch_crash_day_input.csv", row.names = FALSE, quote = FALSE)

terms <- function(p) {
  mu <- p[1]; d <- p[2]; g <- p[3]; b <- p[4]
  e <- y - mu; n <- length(e); s2 <- mean(e^2)
  V <- numeric(n)
  V[1] <- (d + b * s2) * (1 + g)
  for (t in 2:n) V[t] <- d + b * e[t - 1]^2 + g * V[t - 1]
  -0.5 * e^2 / V - 0.5 * log(V) - 0.5 * log(2 * pi)
}
negll <- function(p) {
  if (p[2] <= 0 || p[3] < 0 || p[4] < 0) return(1e30)
  v <- -sum(terms(p))
  if (is.finite(v)) v else 1e30
}

set.seed(20261229)
s2 <- mean((y - mean(y))^2)
ends <- NULL
for (i in 1:60) {
  p <- c(mean(y) + rnorm(1, 0, 0.1), s2 * runif(1, 0.01, 1), runif(1, 0, 0.99), runif(1, 0, 3))
  for (j in 1:5) {
    o <- optim(p, negll, method = "Nelder-Mead",
               control = list(reltol = 1e-14, maxit = 20000, parscale = abs(p) + 0.01))
    p <- o$par
  }
  o <- optim(p, negll, method = "L-BFGS-B", lower = c(-Inf, 1e-12, 0, 0),
             control = list(factr = 1, pgtol = 0, maxit = 10000, parscale = abs(p) + 0.01))
  ends <- rbind(ends, c(o$par, -o$value))
}
ends <- ends[order(-ends[, 5]), ]

# Polish on the face the point lies on: a coefficient within 1e-6 of 0 is
# held at 0, d is searched on the log scale.
polish <- function(p) {
  fixed <- c(FALSE, FALSE, p[3] < 1e-6, p[4] < 1e-6)
  free <- which(!fixed)
  full <- function(q) { x <- p; x[fixed] <- 0; x[free] <- q; x[2] <- exp(x[2]); x }
  q <- p[free]; q[free == 2] <- log(p[2])
  f <- function(q) negll(full(q))
  for (i in 1:30) q <- optim(q, f, method = "Nelder-Mead", control = list(reltol = 1e-16, maxit = 20000))$par
  q <- optim(q, f, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000, ndeps = rep(1e-7, length(q))))$par
  x <- full(q)
  # On a bound: the one-sided derivative of the log-likelihood into the
  # admissible side, which is negative at a maximum there.
  h <- 1e-7
  slope <- sapply(which(fixed), function(j) { u <- x; u[j] <- h; (negll(x) - negll(u)) / h })
  list(par = x, ll = -negll(x), slope = if (length(slope)) min(slope) else NA)
}
rows <- NULL
for (i in seq_len(nrow(ends))) {
  if (!is.null(rows) && any(abs(rows$ll_start - ends[i, 5]) < 0.05)) next
  r <- polish(ends[i, 1:4])
  if (!is.null(rows) && any(abs(rows$ll - r$ll) < 1e-6)) next
  rows <- rbind(rows, data.frame(ll_start = ends[i, 5], mu = r$par[1], d = r$par[2], gamma1 = r$par[3],
                                 beta1 = r$par[4], ll = r$ll, bound_slope = r$slope,
                                 starts = sum(abs(ends[, 5] - ends[i, 5]) < 0.05)))
}
rows <- rows[order(-rows$ll), ]
# The three maxima the program's sessions meet.
keep <- function(name, sel) cbind(case = name, rows[sel, ][1, ])
out <- rbind(keep("maximum", rows$beta1 < 1e-6 & rows$gamma1 > 0.9),
             keep("gamma_bound", rows$gamma1 < 1e-6 & rows$beta1 > 0 & rows$beta1 < 1),
             keep("explosive", rows$gamma1 + rows$beta1 > 1))
stopifnot(out$ll[1] == max(rows$ll), out$bound_slope[1] < 0)
out$persistence <- out$gamma1 + out$beta1
out <- out[, c("case", "mu", "d", "gamma1", "beta1", "ll", "persistence", "bound_slope", "starts")]
for (col in c("mu", "d", "gamma1", "beta1", "ll", "persistence", "bound_slope")) out[[col]] <- sprintf("%.17g", out[[col]])
write.csv(out, "garch_crash_day.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, R.version$minor, "\n")
print(rows[, c("mu", "d", "gamma1", "beta1", "ll", "starts")])
