# Reference estimates of the exponential regression y = a exp(c x) + u by
# nonlinear least squares (base R's nls, Gauss-Newton to a relative offset of 1e-8),
# with 17 significant digits, and the residual sum of squares. The input data
# (12 observations, seeded) are written too (curvfit_exponential_input.csv),
# so the test reads the same values. Run from this folder:
# Rscript curvfit_exponential.R
set.seed(20261218)
x <- 1:12
y <- round(2 * exp(0.3 * x) * exp(rnorm(12, 0, 0.05)), 3)
write.csv(data.frame(y = y, x = x), "curvfit_exponential_input.csv", row.names = FALSE, quote = FALSE)
fit <- nls(y ~ a * exp(c * x), start = list(a = 2, c = 0.3), control = nls.control(tol = 1e-8, maxiter = 200, minFactor = 1e-10))
est <- coef(fit)
out <- data.frame(a = format(est[["a"]], digits = 17), c = format(est[["c"]], digits = 17),
                  rss = format(sum(residuals(fit)^2), digits = 17))
write.csv(out, "curvfit_exponential.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
