# Information criteria of sub-models of the ARIMA model selection, each fit
# by conditional least squares: the program's objective written out by hand
# (every pre-sample value zero, all observations in the sum) and minimised
# by optim (BFGS, tight) for models with an AR part, and R's
# arima(method = "CSS") for the pure MA model, where the two objectives
# coincide (no AR term, so arima conditions on nothing). The criteria are
# ln(RSS/n) + 2k/n (Akaike), + 2k ln(ln n)/n (Hannan-Quinn) and
# + k ln(n)/n (Schwarz), k counting the intercept and the ARMA coefficients.
# Run from the repository root or this folder: Rscript boxpick_criteria.R
# R 4.x, package stats only. Writes boxpick_criteria_input.csv and
# boxpick_criteria.csv.
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
options(digits = 17)

source(file.path(here, "css_stages.R"))
fit <- function(obj, start) {
  o <- optim(start, obj, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-6, length(start))))
  o <- optim(o$par, obj, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-7, length(start))))
  o
}

# A monthly series of 10 years: intercept 5, AR(1) 0.5 and seasonal MA 0.4.
set.seed(20261218)
n <- 120
e <- rnorm(n + 12)
w <- e[13:(n + 12)] + 0.4 * e[1:n]
u <- as.numeric(stats::filter(w, 0.5, method = "recursive"))
y <- 5 + u
write.csv(data.frame(y = y), file.path(here, "boxpick_criteria_input.csv"), row.names = FALSE)

criteria <- function(model, rss, k) {
  c <- log(rss / n)
  data.frame(model = model, k = k, rss = rss, akaike = c + 2 * k / n, hannan_quinn = c + 2 * k * log(log(n)) / n,
             schwarz = c + k * log(n) / n)
}

# The model column holds p P q Q. (1, 0, 0, 1): [1 - a(1,1)L]u(t) = [1 - c(2,1)L^12]e(t).
obj1001 <- function(p) sum(ma_stage(ar_stage(y - p[1], p[2], 1), p[3], 12)^2)
o1001 <- fit(obj1001, c(mean(y), 0, 0))
# (2, 0, 0, 0): [1 - a(1,1)L - a(1,2)L^2]u(t) = e(t).
obj2000 <- function(p) {
  u <- y - p[1]
  v <- u
  v[2:n] <- v[2:n] - p[2] * u[1:(n - 1)]
  v[3:n] <- v[3:n] - p[3] * u[1:(n - 2)]
  sum(v^2)
}
o2000 <- fit(obj2000, c(mean(y), 0, 0))
# (0, 0, 1, 1) by arima's own CSS: R writes 1 + theta L, the program 1 - a L.
r0011 <- arima(y, order = c(0, 0, 1), seasonal = list(order = c(0, 0, 1), period = 12), include.mean = TRUE,
               method = "CSS", optim.control = list(reltol = 1e-12, maxit = 2000))
obj0011 <- function(p) sum(ma_stage(ma_stage(y - p[1], p[2], 1), p[3], 12)^2)
p0011 <- c(r0011$coef[["intercept"]], -r0011$coef[["ma1"]], -r0011$coef[["sma1"]])

out <- rbind(criteria("1 0 0 1", o1001$value, 3), criteria("2 0 0 0", o2000$value, 3),
             criteria("0 0 1 1", obj0011(p0011), 3))
write.csv(format(out, digits = 17), file.path(here, "boxpick_criteria.csv"), row.names = FALSE, quote = FALSE)
print(out)
print(R.version.string)
