# Conditional least squares of regressions with seasonal ARMA errors, the
# objective of the ARIMA program written out by hand (every pre-sample value
# zero, all observations in the sum) and minimised by optim (BFGS, tight),
# and R's arima(method = "CSS") for the pure MA model, where the two
# objectives coincide (no AR term, so arima conditions on nothing).
# Run from the repository root or this folder: Rscript arima_cls.R
# R 4.x, package stats only. Writes arima_arma11_input.csv,
# arima_airline_input.csv and arima_cls.csv.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
options(digits = 17)

source(file.path(here, "css_stages.R"))
fit <- function(obj, start) {
  o <- optim(start, obj, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-6, length(start))))
  o <- optim(o$par, obj, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-7, length(start))))
  o
}

# ARMA(1,1) with intercept: y = b + u, (1 - a1 L) u = (1 - a2 L) e.
set.seed(20261218)
n1 <- 300
y1 <- 2 + as.numeric(arima.sim(list(ar = 0.6, ma = 0.3), n1))
write.csv(data.frame(y = y1), file.path(here, "arima_arma11_input.csv"), row.names = FALSE)
css11 <- function(p) {
  u <- y1 - p[1]
  sum(ma_stage(ar_stage(u, p[2], 1), p[3], 1)^2)
}
o11 <- fit(css11, c(mean(y1), 0, 0))

# Airline-type: the first difference of a monthly series with intercept,
# MA lag 1 and seasonal MA lag 1 (s = 12).
set.seed(7)
n2 <- 240
e <- rnorm(n2 + 13)
w <- e[14:(n2 + 13)] - 0.4 * e[13:(n2 + 12)] - 0.6 * e[2:(n2 + 1)] + 0.24 * e[1:n2]
level <- 100 + cumsum(0.1 + w)
write.csv(data.frame(level = level), file.path(here, "arima_airline_input.csv"), row.names = FALSE)
dy <- diff(level)
cssair <- function(p) {
  sum(ma_stage(ma_stage(dy - p[1], p[2], 1), p[3], 12)^2)
}
oair <- fit(cssair, c(mean(dy), 0, 0))
ra <- arima(dy, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12), include.mean = TRUE,
            method = "CSS", optim.control = list(reltol = 1e-12, maxit = 2000))
# R writes the MA polynomial as 1 + theta L; the program's as 1 - a L.
arima_css <- c(ra$coef[["intercept"]], -ra$coef[["ma1"]], -ra$coef[["sma1"]])

out <- rbind(
  data.frame(model = "arma11", source = "hand", b = o11$par[1], p2 = o11$par[2], p3 = o11$par[3], rss = o11$value),
  data.frame(model = "airline", source = "hand", b = oair$par[1], p2 = oair$par[2], p3 = oair$par[3], rss = oair$value),
  data.frame(model = "airline", source = "arima_css", b = arima_css[1], p2 = arima_css[2], p3 = arima_css[3],
             rss = cssair(arima_css)))
write.csv(format(out, digits = 17), file.path(here, "arima_cls.csv"), row.names = FALSE, quote = FALSE)
print(out)
