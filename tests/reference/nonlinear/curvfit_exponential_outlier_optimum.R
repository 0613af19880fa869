# The minimum of the exponential regression y = a exp(c x) + u with one
# outlying y (the data of curvfit_exponential_outlier.R) to the digits a
# careful double-precision fit reaches: nls stops on its relative offset at
# 1e-8, which with residuals this large leaves a some 2e-7 from the minimum,
# so Newton steps with numDeriv's Richardson gradient and Hessian of the sum
# of squares go on from there until a step moves neither estimate by 1e-8
# (their noise is some 1e-9). Writes curvfit_exponential_outlier_optimum.csv.
# R 4.2.2, numDeriv 2016.8-1.1. Run from this folder:
#   Rscript curvfit_exponential_outlier_optimum.R
suppressPackageStartupMessages(library(numDeriv))
d <- read.csv("curvfit_exponential_outlier_input.csv")
rss <- function(p) sum((d$y - p[1] * exp(p[2] * d$x))^2)
fit <- nls(y ~ a * exp(c * x), data = d, start = list(a = 4, c = 0.3),
           control = nls.control(tol = 1e-8, maxiter = 200, minFactor = 1e-10))
p <- unname(coef(fit))
for (it in 1:20) {
  step <- solve(hessian(rss, p), grad(rss, p))
  p <- p - step
  if (max(abs(step) / pmax(abs(p), 1)) < 1e-8) break
}
out <- data.frame(a = format(p[1], digits = 17), c = format(p[2], digits = 17), rss = format(rss(p), digits = 17))
write.csv(out, "curvfit_exponential_outlier_optimum.csv", row.names = FALSE, quote = FALSE)
