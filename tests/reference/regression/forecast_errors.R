# Reference values for one-step-ahead forecast standard errors and the
# out-of-sample R-square: a linear model estimated on the first 48 of 60
# observations, forecast on the last 12 with predict.lm.
# Run from this folder: Rscript forecast_errors.R
# Made with R 4.2.2 (stats::lm, stats::predict.lm).
set.seed(20261217)
n_all <- 60
n_est <- 48
x1 <- cumsum(rnorm(n_all))
x2 <- rnorm(n_all, 2, 1.5)
y <- 1 + 0.5 * x1 - 0.3 * x2 + rnorm(n_all, 0, 0.8)
d <- data.frame(y = y, x1 = x1, x2 = x2)
write.csv(d, "forecast_errors_input.csv", row.names = FALSE)

est <- d[1:n_est, ]
out <- d[(n_est + 1):n_all, ]
fit <- lm(y ~ x1 + x2, data = est)
p <- predict(fit, newdata = out, se.fit = TRUE)
sigma <- p$residual.scale
se_forecast <- sqrt(p$se.fit^2 + sigma^2)
f <- as.numeric(p$fit)
oos_r2 <- 1 - mean((out$y - f)^2) / mean((out$y - mean(out$y))^2)

# What the estimation hands over: n times the variance matrix of the
# estimates and the sum of squared residuals.
V <- n_est * vcov(fit)
write.csv(data.frame(V), "forecast_errors_v.csv", row.names = FALSE)
write.csv(data.frame(n = n_est, ssr = sum(residuals(fit)^2), r2_out_of_sample = oos_r2),
          "forecast_errors_scalars.csv", row.names = FALSE)
write.csv(data.frame(forecast = f, se = se_forecast), "forecast_errors.csv", row.names = FALSE)

# The series the estimation hands over, for a whole run of the
# post-estimation menu: the fitted values and residuals at every
# observation (the estimation sample and the held-out range) and the
# estimates.
fitted_all <- as.numeric(predict(fit, newdata = d))
write.csv(data.frame(fitted = fitted_all, residual = d$y - fitted_all), "forecast_errors_series.csv",
          row.names = FALSE)
write.csv(data.frame(estimate = as.numeric(coef(fit))), "forecast_errors_coef.csv", row.names = FALSE)
