# Reference estimates of the exponential regression y = a exp(c x) + u by
# nonlinear least squares (base R's nls) on the data of curvfit_exponential.R
# with one outlying value: y(11) ten times its value. Writes the input it
# used (curvfit_exponential_outlier_input.csv) and the estimates with 17
# significant digits (curvfit_exponential_outlier.csv). Run from this folder:
# Rscript curvfit_exponential_outlier.R
d <- read.csv("curvfit_exponential_input.csv")
d$y[11] <- d$y[11] * 10
write.csv(d, "curvfit_exponential_outlier_input.csv", row.names = FALSE, quote = FALSE)
fit <- nls(y ~ a * exp(c * x), data = d, start = list(a = 4, c = 0.3),
           control = nls.control(tol = 1e-8, maxiter = 200, minFactor = 1e-10))
est <- coef(fit)
out <- data.frame(a = format(est[["a"]], digits = 17), c = format(est[["c"]], digits = 17),
                  rss = format(sum(residuals(fit)^2), digits = 17))
write.csv(out, "curvfit_exponential_outlier.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
