# Reference values of the Tobit model (censoring at 0 from below) where one
# observation's regressor lies far from the rest: the sample of
# tobit_input.csv (n = 200, written by tobit_reference.R) with x1 of its
# first observation (censored, y = 0) set to 1e3, 1e4, 1e5 and 1e6.
# survival's survreg with a Gaussian distribution and left censoring at 0,
# fitted to a relative change of the log-likelihood below 1e-14; the script
# stops unless the score of the log-likelihood, formed here in the units
# where the outlying value is 1, is zero to rounding there. For each case:
# the estimates b (constant, x1, x2), their standard errors, s, its standard
# error (s times that of log s, the delta method) and the log-likelihood, to
# 17 digits, in tobit_outlying_regressor.csv.
# Made with R 4.2.2 and survival 3.5.3. Run from this folder:
#   Rscript tobit_outlying_regressor.R
# It writes tobit_outlying_regressor_input.csv (the sample with the case
# 1e3; the other cases change the same value).
suppressPackageStartupMessages(library(survival))
source("tobit_score.R")
d <- read.csv("tobit_input.csv")
outlier <- 1
# The lines of the sample as they stand, but for the one value.
lines <- readLines("tobit_input.csv")
fields <- strsplit(lines[outlier + 1], ",")[[1]]
fields[2] <- "1000"
lines[outlier + 1] <- paste(fields, collapse = ",")
writeLines(lines, "tobit_outlying_regressor_input.csv")

ctl <- survreg.control(rel.tolerance = 1e-14, maxiter = 200)
out <- NULL
for (power in 3:6) {
  big <- 10^power
  dd <- d
  dd$x1[outlier] <- big
  fit <- survreg(Surv(y, y > 0, type = "left") ~ x1 + x2, data = dd, dist = "gaussian", control = ctl)
  b <- coef(fit)
  s <- fit$scale
  X <- cbind(1, dd$x1 / big, dd$x2)
  # The score in the units where x1 is divided by big.
  g <- tobit_score(b * c(1, big, 1), s, X, dd$y)
  if (max(abs(g)) > 1e-8) stop(sprintf("x1 = 1e%d: the score is %g", power, max(abs(g))))
  v <- vcov(fit)
  k <- length(b)
  prefix <- sprintf("tobit_1e%d", power)
  out <- rbind(out, data.frame(
    name = c(paste0(prefix, "_b", 1:k), paste0(prefix, "_se", 1:k), paste0(prefix, "_s"),
             paste0(prefix, "_se_s"), paste0(prefix, "_loglik")),
    value = trimws(format(c(unname(b), sqrt(diag(v))[1:k], s, s * sqrt(v[k + 1, k + 1]),
                            fit$loglik[2]), digits = 17))))
}
write.csv(out, "tobit_outlying_regressor.csv", row.names = FALSE, quote = FALSE)
cat("R ", R.version$major, ".", R.version$minor, ", survival ", format(packageVersion("survival")), "\n", sep = "")
