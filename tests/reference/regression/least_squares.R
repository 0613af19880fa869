# Reference values for the least-squares estimator (num/regression/least_squares.h)
# from R's lm with lmtest and sandwich. Made with R 4.2.2, lmtest 0.9.40,
# sandwich 3.0.2, zoo 1.8.11 (Debian 12 packages r-base-core, r-cran-lmtest,
# r-cran-sandwich). Run from this folder: Rscript least_squares.R
#
# It writes its input data (least_squares_cross_input.csv: a cross-section
# with two missing observations; least_squares_ts_input.csv: a time series),
# so the tests read the same values, and one results file per model:
#   least_squares_cross.csv     y on x1, x2, x3 and the intercept
#   least_squares_noint.csv     y on x1, x2, x3 (no intercept)
#   least_squares_ts.csv        y on x, x(-1), y(-1) and the intercept
# each with rows quantity,i,value (i counts the regressors from 1 in the
# program's order: the variables first, the intercept last; 0 for scalars).
suppressMessages({
  library(lmtest)
  library(sandwich)
})

num <- function(x) sprintf("%.17g", x)

set.seed(20261217)

# Cross-section: heteroskedastic, skewed errors.
n <- 62
x1 <- round(rnorm(n, 2, 1.5), 4)
x2 <- round(runif(n, 0, 10), 4)
x3 <- as.numeric(runif(n) < 0.4)
e <- (rchisq(n, 3) - 3) / sqrt(6) * (0.5 + abs(x1) / 2)
y <- round(1 + 0.5 * x1 - 0.2 * x2 + 0.8 * x3 + e, 4)
y[17] <- NA
x2[40] <- NA
cross <- data.frame(y = y, x1 = x1, x2 = x2, x3 = x3)
write.csv(cross, "least_squares_cross_input.csv", row.names = FALSE, quote = FALSE, na = "NA")

# Time series: y depends on its own lag and on x and its lag.
T <- 80
x <- numeric(T)
yt <- numeric(T)
x[1] <- 0
yt[1] <- 1
for (t in 2:T) {
  x[t] <- 0.6 * x[t - 1] + rnorm(1)
  yt[t] <- 0.5 + 0.6 * yt[t - 1] + 0.8 * x[t] - 0.3 * x[t - 1] + rnorm(1, 0, 0.7)
}
x <- round(x, 4)
yt <- round(yt, 4)
write.csv(data.frame(y = yt, x = x), "least_squares_ts_input.csv", row.names = FALSE, quote = FALSE)
ts <- data.frame(y = yt[2:T], x = x[2:T], xlag = x[1:(T - 1)], ylag = yt[1:(T - 1)])

# The program's statistics from one fitted model. The order of coefficients
# is put into the program's order (the intercept last) before writing.
results <- function(m, file, order, intercept = TRUE, timeSeries = FALSE) {
  u <- residuals(m)
  n <- length(u)
  k <- length(coef(m))
  b <- coef(m)[order]
  se <- sqrt(diag(vcov(m)))[order]
  hc1 <- sqrt(diag(vcovHC(m, type = "HC1")))[order]
  hc0 <- sqrt(diag(vcovHC(m, type = "HC0")))[order]
  tval <- b / se
  rss <- sum(u^2)
  yy <- model.response(model.frame(m))
  tss <- sum((yy - mean(yy))^2)
  # Jarque-Bera from moments about the mean of the residuals.
  d <- u - mean(u)
  m2 <- mean(d^2)
  jb <- n * ((mean(d^3) / m2^1.5)^2 / 6 + (mean(d^4) / m2^2 - 3)^2 / 24)
  ll <- as.numeric(logLik(m))
  out <- rbind(
    data.frame(quantity = "n", i = 0, value = num(n)),
    data.frame(quantity = "b", i = seq_len(k), value = num(b)),
    data.frame(quantity = "se", i = seq_len(k), value = num(se)),
    data.frame(quantity = "hc1se", i = seq_len(k), value = num(hc1)),
    data.frame(quantity = "hc0se", i = seq_len(k), value = num(hc0)),
    data.frame(quantity = "t", i = seq_len(k), value = num(tval)),
    data.frame(quantity = "normal_p", i = seq_len(k), value = num(2 * pnorm(-abs(tval)))),
    data.frame(quantity = "rss", i = 0, value = num(rss)),
    data.frame(quantity = "tss", i = 0, value = num(tss)),
    data.frame(quantity = "jb", i = 0, value = num(jb)),
    # R's AIC and BIC count the error variance as a parameter and keep the
    # constants of the normal log likelihood; the test converts them.
    data.frame(quantity = "aic", i = 0, value = num(AIC(m))),
    data.frame(quantity = "bic", i = 0, value = num(BIC(m))),
    data.frame(quantity = "hq", i = 0, value = num(-2 * ll + 2 * (k + 1) * log(log(n))))
  )
  # R-squared: R's summary measures the fit of a model without an intercept
  # against zero (uncentred), of one with an intercept against the mean.
  out <- rbind(out,
    data.frame(quantity = "r2", i = 0, value = num(summary(m)$r.squared)),
    data.frame(quantity = "adj_r2", i = 0, value = num(summary(m)$adj.r.squared)))
  if (intercept) {
    f <- summary(m)$fstatistic
    out <- rbind(out,
      data.frame(quantity = "f", i = 0, value = num(f[["value"]])),
      data.frame(quantity = "f_p", i = 0, value = num(pf(f[["value"]], f[["numdf"]], f[["dendf"]], lower.tail = FALSE))),
      # The original Breusch-Pagan statistic (not Koenker's studentized one).
      data.frame(quantity = "bp", i = 0, value = num(bptest(m, studentize = FALSE)$statistic)))
  }
  if (timeSeries) out <- rbind(out, data.frame(quantity = "dw", i = 0, value = num(dwtest(m)$statistic)))
  write.csv(out, file, row.names = FALSE, quote = FALSE)
}

mc <- lm(y ~ x1 + x2 + x3, data = cross)
results(mc, "least_squares_cross.csv", c("x1", "x2", "x3", "(Intercept)"))
mn <- lm(y ~ x1 + x2 + x3 - 1, data = cross)
results(mn, "least_squares_noint.csv", c("x1", "x2", "x3"), intercept = FALSE)
mt <- lm(y ~ x + xlag + ylag, data = ts)
results(mt, "least_squares_ts.csv", c("x", "xlag", "ylag", "(Intercept)"), timeSeries = TRUE)

cat(R.version.string, "; lmtest ", as.character(packageVersion("lmtest")), "; sandwich ",
    as.character(packageVersion("sandwich")), "\n", sep = "")
