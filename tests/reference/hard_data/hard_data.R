# Reference maxima of the table of hard data (docs/hard_data.md): the
# suite's reference inputs with one value changed as each row says (one
# outlying regressor value, one outlying y, a crash day, one very long
# duration), a regressor made constant or nearly collinear, one variable in
# other units, complete separation, or the unchanged data for a run stopped
# at its iteration limit. Each row's estimates are those of R; where no
# estimate exists (an exact collinearity, a likelihood that rises without
# end or towards a bound) the row says "none".
# Run from this folder: Rscript hard_data.R
# R 4.2.2, AER 1.2-10, quantreg 5.94, survival 3.5-3, numDeriv 2016.8-1.1
# (Debian 12 packages).
# Writes hard_data.csv: road,case,parameter,value (parameters in the
# program's order, 0-based; "none" where no estimate exists; "objective"
# is the log-likelihood or the sum of squares).
suppressPackageStartupMessages({library(AER); library(quantreg); library(survival); library(numDeriv)})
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

# Each variable in turn in units a million times smaller and larger: the
# estimates follow the units, and least squares keeps every printed digit.
for (v in c("y", "x1", "x2", "x3")) for (k in c(1e-6, 1e6)) {
  d <- ls; d[[v]] <- d[[v]] * k
  add("LINFIT", sprintf("%s*%g", v, k), lsfit(d))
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
for (v in c("y", "x", "w", "z1", "z2")) for (k in c(1e-6, 1e6)) {
  d <- iv; d[[v]] <- d[[v]] * k
  add("IVFIT", sprintf("%s*%g", v, k), ivfit(d))
}
d <- iv; d$w <- 3; add("IVFIT", "w constant", ivfit(d))
# The excluded instrument z2 nearly a copy of z1: the first stage keeps both,
# cond(Z'Z) some 1e10 (printed); ivreg's QR holds the printed digits.
d <- iv; d$z2 <- d$z1 + 1e-4 * (-1)^(seq_len(nrow(d)) - 1)
cat(sprintf("IVFIT z2 = z1 + 1e-4: cond(Z'Z) = %.3g\n", kappa(cbind(d$w, d$z1, d$z2, 1), exact = TRUE)^2))
add("IVFIT", "z2=z1+0.0001*(-1)^t", ivfit(d))

# MOMFIT: linear GMM of y1 on x1, x2 and 1 with the instruments x1, z, w and
# 1 (../regression/linear_gmm_input.csv). With one equation its weighting
# (s2 Z'Z/n)^-1 makes both weighted steps two-stage least squares: ivreg.
# A constant z leaves the instruments singular: no estimate.
mg <- read.csv(ref("regression", "linear_gmm_input.csv"))
momfit <- function(d) {
  if (var(d$z) == 0) return(NULL)
  coef(ivreg(y1 ~ x1 + x2 | x1 + z + w, data = d))[c(2, 3, 1)]
}
d <- mg; d$x1[1] <- 1e6; add("MOMFIT", "x1[0]=1e+06", momfit(d))
d <- mg; d$y1[1] <- 1e12; add("MOMFIT", "y1[0]=1e+12", momfit(d))
d <- mg; d$z <- 2; add("MOMFIT", "z constant", momfit(d))

# QUANTILE: the median regression of y on x1, x2, x3 and 1.
qr_in <- read.csv(ref("quantile", "regression_quantile_input.csv"))
qfit <- function(d) coef(rq(y ~ x1 + x2 + x3, tau = 0.5, data = d, method = "br"))[c(2, 3, 4, 1)]
d <- qr_in; d$x1[1] <- 1e6; add("QUANTILE", "x1[0]=1e+06", qfit(d))
d <- qr_in; d$y[1] <- 1e12; add("QUANTILE", "y[0]=1e+12", qfit(d))
d <- qr_in; d$x1[1] <- 1e14; add("QUANTILE", "x1[0]=1e+14", qfit(d))
for (v in c("y", "x1", "x2", "x3")) for (k in c(1e-6, 1e6)) {
  d <- qr_in; d[[v]] <- d[[v]] * k
  add("QUANTILE", sprintf("%s*%g", v, k), qfit(d))
}
# A constant x3 beside the constant: the design has rank 3 and no median
# regression with four coefficients is determined.
add("QUANTILE", "x3 constant", NULL)

# SELFIT: Heckman's selection model by full information (the likelihood of
# ../censored/selection_heckman.R), y on x1 and 1, the selection on x1, z1
# and 1; (b(1), b(2), c(1), c(2), c(3), r, s). nlminb in atanh(r) and log(s)
# from the two-step values, then Newton steps with numDeriv's gradient and
# Hessian until they move no estimate by 1e-9.
sl <- read.csv(ref("censored", "selection_input.csv"))
selfit <- function(d) {
  X <- cbind(d$x1, 1); Z <- cbind(d$x1, d$z1, 1); sel <- d$d == 1
  if (qr(Z)$rank < 3 || qr(X[sel, ])$rank < 2) return(NULL)
  llobs <- function(th) {
    qq <- drop(Z %*% th[3:5]); u <- (d$y - drop(X %*% th[1:2])) / th[7]
    a <- (qq + th[6] * u) / sqrt(1 - th[6]^2)
    ifelse(sel, dnorm(u, log = TRUE) + pnorm(a, log.p = TRUE) - log(th[7]), pnorm(-qq, log.p = TRUE))
  }
  to <- function(p) c(p[1:5], tanh(p[6]), exp(p[7]))
  negll <- function(p) -sum(llobs(to(p)))
  c0 <- coef(glm(sel ~ Z - 1, family = binomial(link = "probit")))
  q <- drop(Z %*% c0); lam <- dnorm(q) / pnorm(q)
  b0 <- coef(lm(d$y[sel] ~ X[sel, ] + lam[sel] - 1))
  p <- nlminb(c(b0[1:2], c0, 0, log(sd(d$y[sel]))), negll,
              control = list(rel.tol = 1e-15, x.tol = 1e-15, eval.max = 1e4, iter.max = 1e4))$par
  for (it in 1:20) {
    step <- solve(hessian(negll, p), grad(negll, p)); p <- p - step
    if (max(abs(step) / pmax(abs(p), 1)) < 1e-9) break
  }
  list(theta = to(p), ll = -negll(p))
}
# A correlation that runs to 1 (beyond 1 - 1e-6, where the program bounds
# it) has no maximum inside: the likelihood rises towards the bound.
# A search that fails (a singular Hessian where the likelihood rises without
# end) or a scale that runs to 0 (a perfect fit of the selected outcomes)
# has none either.
addsel <- function(case, d) {
  f <- tryCatch(selfit(d), error = function(e) NULL)
  if (is.null(f) || abs(f$theta[6]) > 1 - 1e-6 || f$theta[7] < 1e-6) add("SELFIT", case, NULL)
  else add("SELFIT", case, f$theta, f$ll)
}
first <- which(sl$d == 1)[1]
d <- sl; d$y[first] <- 1000; addsel("y[first selected]=1000", d)
d <- sl; d$x1[first] <- 1000; addsel("x1[first selected]=1000", d)
d <- sl; d$z1 <- 2; addsel("z1 constant", d)
# All but k observations unselected (the first k selected ones kept): with
# none selected the selection's constant runs to minus infinity, with a few
# the outcomes are fitted exactly or the correlation runs to 1.
for (k in 0:4) {
  d <- sl; keep <- which(d$d == 1)[seq_len(k)]
  d$y[d$d == 1 & !(seq_len(nrow(d)) %in% keep)] <- 0
  d$d[!(seq_len(nrow(d)) %in% keep)] <- 0
  addsel(sprintf("%d selected", k), d)
}
# The iteration limit: the maximum exists, and a run stopped at a limit of
# 3 iterations must not be called one.
addsel("iteration limit 3", sl)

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
# The unchanged series: a run stopped at a limit of 3 iterations is no
# estimate; one run without the restarts, which the program calls converged,
# must reach the minimum. BFGS, then Newton steps with numDeriv's gradient
# and Hessian until they move no estimate by 1e-9.
y1 <- read.csv(ref("arima", "arima_arma11_input.csv"))$y
p <- optim(c(mean(y1), 0.5, 0.2), css11, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000))$par
for (it in 1:20) {
  step <- solve(hessian(css11, p), grad(css11, p)); p <- p - step
  if (max(abs(step) / pmax(abs(p), 1)) < 1e-9) break
}
add("BOXFIT", "iteration limit 3", p, css11(p))
add("BOXFIT", "one run", p, css11(p))

# CURVFIT: least squares of y = a exp(c x) (../nonlinear/curvfit_exponential),
# (c, a) in the program's order; BFGS from the log-linear fit, then Newton
# steps with numDeriv's gradient and Hessian until they move no estimate by
# 1e-8 (a stop on the fall of the sum alone leaves a some 1e-7 from the
# minimum with the residuals of an outlying y). A constant x leaves a and c
# one product: no estimate.
ce <- read.csv(ref("nonlinear", "curvfit_exponential_input.csv"))
curvfit <- function(d) {
  if (var(d$x) == 0) return(NULL)
  rss <- function(p) sum((d$y - p[2] * exp(p[1] * d$x))^2)
  l <- coef(lm(log(y) ~ x, data = d[d$y > 0, ]))
  p <- optim(c(l[[2]], exp(l[[1]])), rss, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000))$par
  for (it in 1:20) {
    step <- solve(hessian(rss, p), grad(rss, p)); p <- p - step
    if (max(abs(step) / pmax(abs(p), 1)) < 1e-8) break
  }
  list(b = p, rss = rss(p))
}
addcurv <- function(case, d) {
  f <- curvfit(d)
  if (is.null(f)) add("CURVFIT", case, NULL) else add("CURVFIT", case, f$b, f$rss)
}
d <- ce; d$y[11] <- d$y[11] * 10; addcurv("y[10]*10", d)
d <- ce; d$x <- 3; addcurv("x constant", d)
addcurv("iteration limit 3", ce)

# OPTLIK: the probit log-likelihood written as a model (../nonlinear/
# probit_model_input.csv), (b1, b2) = (slope, constant), by glm. Where x
# separates y completely no maximum exists.
po <- read.csv(ref("nonlinear", "probit_model_input.csv"))
optlik <- function(case, d) {
  if (all(d$y[d$x > median(d$x)] == 1) && all(d$y[d$x <= median(d$x)] == 0)) return(add("OPTLIK", case, NULL))
  f <- glm(y ~ x, family = binomial(link = "probit"), data = d, control = glm.control(epsilon = 1e-15, maxit = 200))
  add("OPTLIK", case, coef(f)[c(2, 1)], as.numeric(logLik(f)))
}
d <- po; d$x[1] <- 1000 * sign(d$y[1] - 0.5); optlik("x[0]=+-1000", d)
d <- po; d$y <- as.integer(d$x > median(d$x)); optlik("y=1(x>median)", d)
optlik("iteration limit 3", po)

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
