# Reference value for the joint Wald test that the post-estimation menu runs
# on the model of forecast_errors.R (y on the intercept, x1 and x2 over the
# first 48 observations): x1 and x2 jointly zero. The classical Wald
# statistic equals q times the F statistic of the comparison of the
# restricted and the full model, which is how it is computed here.
# Run from this folder: Rscript postfit_wald.R
# Made with R 4.2.2 (stats::lm, stats::anova).
d <- read.csv("forecast_errors_input.csv")
est <- d[1:48, ]
full <- lm(y ~ x1 + x2, data = est)
restricted <- lm(y ~ 1, data = est)
a <- anova(restricted, full)
q <- a$Df[2]
write.csv(data.frame(q = q, wald = q * a$F[2], p = pchisq(q * a$F[2], q, lower.tail = FALSE)),
          "postfit_wald.csv", row.names = FALSE)
