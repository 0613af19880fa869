# One-step-ahead out-of-sample forecasts of regressions with seasonal ARMA
# errors and their standard errors, written out by hand: the conditional
# least-squares fit on the first observations (every pre-sample value zero),
# the one-step forecast y(t) - e(t) of each later observation from all the
# observations before it, the derivatives of the forecasts by central
# differences, the heteroskedasticity-consistent matrix W = A^-1 B A^-1
# (A = mean of d d', B = mean of e^2 d d' over the sample) and the standard
# error sqrt(RSS/(n - K) + d'W d/n). For the differenced series also the
# one-step level forecasts: the last known level plus the forecast difference.
# Run from the repository root or this folder: Rscript forecast_one_step.R
# R 4.2.2, package stats only. Writes the two series
# (forecast_one_step_arma11_input.csv, forecast_one_step_airline_input.csv)
# and forecast_one_step.csv.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
options(digits = 17)

source(file.path(here, "css_stages.R"))
fit <- function(obj, start) {
  o <- optim(start, obj, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-6, length(start))))
  optim(o$par, obj, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-7, length(start))))
}

# ARMA(1,1) with intercept on the series of arima_cls.R: (1 - a1 L)(y - b) = (1 - a2 L) e.
set.seed(20261218)
y1 <- 2 + as.numeric(arima.sim(list(ar = 0.6, ma = 0.3), 300))
# The first difference of a monthly series with intercept, MA lag 1 and seasonal MA lag 1.
set.seed(7)
n2 <- 240
e0 <- rnorm(n2 + 13)
w <- e0[14:(n2 + 13)] - 0.4 * e0[13:(n2 + 12)] - 0.6 * e0[2:(n2 + 1)] + 0.24 * e0[1:n2]
level <- 100 + cumsum(0.1 + w)
write.csv(data.frame(y = format(y1, digits = 17)), file.path(here, "forecast_one_step_arma11_input.csv"), row.names = FALSE, quote = FALSE)
write.csv(data.frame(level = format(level, digits = 17)), file.path(here, "forecast_one_step_airline_input.csv"), row.names = FALSE, quote = FALSE)

errors11 <- function(p, y) ma_stage(ar_stage(y - p[1], p[2], 1), p[3], 1)
errorsair <- function(p, y) ma_stage(ma_stage(y - p[1], p[2], 1), p[3], 12)

one_step <- function(model, y, n, errors, start, lastLevel = NULL) {
  p <- fit(function(p) sum(errors(p, y[1:n])^2), start)$par
  e <- errors(p, y)
  g <- y - e
  K <- length(p); h <- 1e-6
  D <- sapply(seq_len(K), function(j) {
    up <- p; dn <- p; up[j] <- p[j] + h; dn[j] <- p[j] - h
    ((y - errors(up, y)) - (y - errors(dn, y))) / (2 * h)
  })
  Ds <- D[1:n, , drop = FALSE]; es <- e[1:n]
  A <- crossprod(Ds) / n
  B <- crossprod(Ds * es) / n
  W <- solve(A) %*% B %*% solve(A)
  s2 <- sum(es^2) / (n - K)
  out <- (n + 1):length(y)
  se <- sqrt(s2 + rowSums((D[out, , drop = FALSE] %*% W) * D[out, , drop = FALSE]) / n)
  levelForecast <- if (is.null(lastLevel)) NA else lastLevel[out - n] + g[out]
  data.frame(model = model, h = seq_along(out), realization = y[out], forecast = g[out], se = se,
             level_forecast = levelForecast, b = p[1], p2 = p[2], p3 = p[3])
}

# ARMA(1,1): the sample is observations 1..290, the forecasts 291..300.
r1 <- one_step("arma11", y1, 290, errors11, c(mean(y1[1:290]), 0, 0))
# Airline: differences of levels 2..228 in the sample, of levels 229..240 forecast.
dy <- diff(level)
r2 <- one_step("airline", dy, 227, errorsair, c(mean(dy[1:227]), 0, 0), lastLevel = level[228:239])
out <- rbind(r1, r2)
write.csv(format(out, digits = 17), file.path(here, "forecast_one_step.csv"), row.names = FALSE, quote = FALSE)
print(out)
