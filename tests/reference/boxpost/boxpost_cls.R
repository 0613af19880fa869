# Reference values for the re-estimation of a least-squares model with ARMA
# errors by conditional least squares: y(t) = b1 + b2 x(t) + u(t), with
#   ar1:      (1 - a L) u(t) = e(t)
#   seasonal: (1 - a L) u(t) = (1 - c L^4) e(t)   (quarterly data)
# The residuals are filtered with every pre-sample value taken as zero and
# the sum of all n squared residuals is minimised by hand with optim (BFGS,
# then Nelder-Mead, repeated from the last solution). Writes the data it
# used (boxpost_cls_input.csv) and the estimates (boxpost_cls.csv; c is 0
# for the model without it).
# Run from this folder: Rscript boxpost_cls.R   (R >= 4.0, stats only)
set.seed(20261218)
n <- 100
x <- round(cumsum(rnorm(n)) / 2 + rnorm(n), 4)
e <- rnorm(n, sd = 0.5)
eta <- e
for (t in 5:n) eta[t] <- e[t] - 0.4 * e[t - 4]
u <- numeric(n)
u[1] <- eta[1]
for (t in 2:n) u[t] <- 0.6 * u[t - 1] + eta[t]
y <- round(1.5 + 0.8 * x + u, 4)
write.csv(data.frame(y = y, x = x), "boxpost_cls_input.csv", row.names = FALSE)

residuals <- function(p, seasonal) {
  u <- y - p[1] - p[2] * x
  v <- u - p[3] * c(0, u[-n])
  if (!seasonal) return(v)
  # e(t) = v(t) + c e(t - 4), e = 0 before the first observation
  as.numeric(stats::filter(v, c(0, 0, 0, p[4]), method = "recursive"))
}
css <- function(p, seasonal) sum(residuals(p, seasonal)^2)

fit <- function(start, seasonal) {
  p <- start
  for (i in 1:20) {
    p <- optim(p, css, seasonal = seasonal, method = "BFGS",
               control = list(reltol = 1e-16, maxit = 10000))$par
    p <- optim(p, css, seasonal = seasonal, method = "Nelder-Mead",
               control = list(reltol = 1e-16, maxit = 20000))$par
  }
  p
}
ols <- coef(lm(y ~ x))
p1 <- fit(c(ols, 0), FALSE)
p2 <- fit(c(ols, 0, 0), TRUE)
out <- data.frame(model = c("ar1", "seasonal"),
                  b1 = c(p1[1], p2[1]), b2 = c(p1[2], p2[2]),
                  a = c(p1[3], p2[3]), c = c(NA, p2[4]),
                  rss = c(css(p1, FALSE), css(p2, TRUE)))
out$c[is.na(out$c)] <- 0
write.csv(out, "boxpost_cls.csv", row.names = FALSE, quote = FALSE)
print(R.version.string)
print(out, digits = 12)
