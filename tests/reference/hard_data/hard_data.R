# Reference maxima of the table of hard data: the suite's reference inputs
# with one value changed as each row says (one outlying regressor value, one
# outlying y, a crash day, one very long duration), or a regressor made
# constant or nearly collinear. Each row's estimates are those of R; where
# no estimate exists (an exact collinearity) the row says "none".
# Run from this folder: Rscript hard_data.R
# R 4.2.2, AER 1.2-10, quantreg 5.94, survival 3.5-3 (Debian 12 packages).
# Writes hard_data.csv: road,case,parameter,value (parameters in the
# program's order, 0-based; "none" where no estimate exists; "objective"
# is the log-likelihood or the sum of squares).
suppressPackageStartupMessages({library(AER); library(quantreg); library(survival)})
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
ref <- function(...) file.path(here, "..", ...)
num <- function(x) sprintf("%.17g", x)
rows <- list()
add <- function(road, case, values, objective = NA) {
  if (is.null(values)) {
    rows[[length(rows) + 1]] <<- data.frame(road = road, case = case, parameter = "none", value = "")
    return(invisible())
  }
  rows[[length(rows) + 1]] <<- data.frame(road = road, case = case, parameter = seq_along(values) - 1,
                                           value = num(values))
  if (!is.na(objective))
    rows[[length(rows) + 1]] <<- data.frame(road = road, case = case, parameter = "objective",
                                             value = num(objective))
}

# LINFIT: y on x1, x2, x3 and the intercept (intercept last), the two
# observations with a missing value left out. The nearly collinear x3 is
# x2 + d (-1)^t, d = 1e-4 and 3e-8: cond(X'X) = cond(X)^2 is 1.5e10 and
# 1.7e17 (printed as the script runs). lm.fit with tol 0 keeps x3, by a QR
# decomposition whose error is about cond(X) times the rounding, far inside
# the printed digits.
ls <- read.csv(ref("regression", "least_squares_cross_input.csv"))
lsfit <- function(d) {
  d <- na.omit(d)
  X <- cbind(d$x1, d$x2, d$x3, 1)
  if (qr(X, tol = 1e-13)$rank < 4) return(NULL)
  f <- lm.fit(X, d$y, tol = 0)
  f$coefficients
}
for (v in c(1e3, 1e6, 1e10, 1e14)) {
  d <- ls; d$x1[1] <- v
  add("LINFIT", sprintf("x1[0]=%g", v), lsfit(d))
}
d <- ls; d$y[1] <- 1e12; add("LINFIT", "y[0]=1e+12", lsfit(d))
d <- ls; d$x3 <- 7; add("LINFIT", "x3 constant", lsfit(d))
for (dd in c(1e-4, 3e-8)) {
  d <- ls; d$x3 <- d$x2 + dd * (-1)^(seq_len(nrow(d)) - 1)
  X <- na.omit(cbind(d$x1, d$x2, d$x3, 1))
  cat(sprintf("LINFIT x3 = x2 + %g: cond(X'X) = %.3g\n", dd, kappa(X, exact = TRUE)^2))
  add("LINFIT", sprintf("x3=x2+%g*(-1)^t", dd), lsfit(d))
}

# IVFIT: y on x, w and 1, instruments w, z1, z2 and 1.
iv <- read.csv(ref("regression", "two_stage_least_squares_input.csv"))
ivfit <- function(d) {
  if (var(d$w) == 0) return(NULL)
  coef(ivreg(y ~ x + w | w + z1 + z2, data = d))[c(2, 3, 1)]
}
for (v in c(1e6, 1e14)) {
  d <- iv; d$x[1] <- v
  add("IVFIT", sprintf("x[0]=%g", v), ivfit(d))
}
d <- iv; d$y[1] <- 1e12; add("IVFIT", "y[0]=1e+12", ivfit(d))
d <- iv; d$w <- 3; add("IVFIT", "w constant", ivfit(d))

# QUANTILE: the median regression of y on x1, x2, x3 and 1.
qr_in <- read.csv(ref("quantile", "regression_quantile_input.csv"))
qfit <- function(d) coef(rq(y ~ x1 + x2 + x3, tau = 0.5, data = d, method = "br"))[c(2, 3, 4, 1)]
d <- qr_in; d$x1[1] <- 1e6; add("QUANTILE", "x1[0]=1e+06", qfit(d))
d <- qr_in; d$y[1] <- 1e12; add("QUANTILE", "y[0]=1e+12", qfit(d))

# HAZFITA: the Weibull hazard exp(x'b) a1 s^a2 of the right-censored
# durations, (beta(1), beta(2), alpha(1), alpha(2)), the first duration
# (a spell that ended) a thousand times as long.
hz <- read.csv(ref("hazards", "hazards_right_input.csv"))
hz$T[1] <- hz$T[1] * 1000
stopifnot(hz$C[1] == 0)
fit <- survreg(Surv(T, 1 - C) ~ z1 + z2, data = hz, dist = "weibull",
               control = survreg.control(rel.tolerance = 1e-13, iter.max = 200))
mu <- coef(fit)[1]; g <- coef(fit)[-1]; sigma <- fit$scale
add("HAZFITA", "T[0]*1000", c(-g / sigma, exp(-mu / sigma), 1 / sigma), fit$loglik[2])

# BOXFIT: ARMA(1,1) with an intercept by conditional least squares (every
# pre-sample value zero), (intercept, AR, MA), a crash day at observation 150.
source(ref("arima", "css_stages.R"))
y1 <- read.csv(ref("arima", "arima_arma11_input.csv"))$y
y1[150] <- y1[150] - 20
css11 <- function(p) sum(ma_stage(ar_stage(y1 - p[1], p[2], 1), p[3], 1)^2)
best <- NULL
for (s in list(c(mean(y1), 0, 0), c(mean(y1), 0.5, 0.2), c(mean(y1), -0.5, -0.2), c(2, 0.6, 0.3))) {
  o <- optim(s, css11, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-6, 3)))
  o <- optim(o$par, css11, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000, ndeps = rep(1e-7, 3)))
  if (is.null(best) || o$value < best$value) best <- o
}
add("BOXFIT", "y[149]-20", best$par, best$value)

# VAR: a VAR(2) with an intercept of g, c and i, equation by equation
# (g(-1), c(-1), i(-1), g(-2), c(-2), i(-2), 1), a crash of g at observation 100.
vr <- read.csv(ref("var", "var_estimation_input.csv"))
vr$g[100] <- -0.5
n <- nrow(vr)
X <- cbind(vr[2:(n - 1), ], vr[1:(n - 2), ], 1)
b <- c()
for (j in 1:3) b <- c(b, lm.fit(as.matrix(X), vr[3:n, j])$coefficients)
add("VAR", "g[99]=-0.5", b)

out <- do.call(rbind, rows)
write.csv(out, file.path(here, "hard_data.csv"), row.names = FALSE, quote = FALSE)
