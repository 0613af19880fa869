# Reference values of HAZFITB's Weibull hazard exp(x'b) a1 s^a2 on hard
# interval-censored data: the sample of hazards_interval_input.csv (n = 400;
# the bracket dummies of (0,1], (1,2], (2,4], (4,8], x1 and x2; written by
# hazards.R; a row without a dummy at 1 lasted beyond 8) changed in one way
# per case:
#   - ended=k: every spell beyond 8 but the first k that ended in a bracket
#     (k = 0 to 5, the number of parameters plus one);
#   - one bracket: every spell in (0,1];
#   - x1[0]=1e6, x1[0]=1e14: x1 of the first observation;
#   - x2=x1+1e-4*(-1)^t: x2 replaced by x1 plus or minus 1e-4 (t from 1);
#   - x1*1e-6 .. x2*1e6: one covariate multiplied by 1e-6 or 1e6.
# survival's survreg (Weibull, interval2 censoring), fitted to a relative
# change of the log-likelihood below 1e-13, is the same model with
# b = -g / sigma, a1 = exp(-mu / sigma), a2 = 1 / sigma. A case has a
# maximum when survreg converges to finite values whose score, with each
# coefficient scaled by its covariate's largest magnitude, is zero to
# rounding, or, where survreg fails, when optim's BFGS converges to a point
# whose score is zero and whose Hessian is negative definite; else "none".
# For each case with a maximum: (beta(1), beta(2), alpha(1), alpha(2)) and
# the log-likelihood, to 17 digits, in hazards_interval_hard.csv.
# Made with R 4.2.2 and survival 3.5.3. Run from this folder:
#   Rscript hazards_interval_hard.R
suppressPackageStartupMessages(library(survival))
d0 <- read.csv("hazards_interval_input.csv", check.names = FALSE)
P <- c(0, 1, 2, 4, 8)
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 500)
out <- NULL
add <- function(case, parameter, value) {
  out <<- rbind(out, data.frame(case = case, parameter = parameter,
                                value = trimws(format(value, digits = 17))))
}
bracket_of <- function(D) apply(D, 1, function(r) if (any(r == 1)) which(r == 1)[1] else 0)
# The log-likelihood in (b scaled, log a1, log a2): log(S(lower) - S(upper)),
# S(s) = exp(-exp(x'b) a1 s^a2).
loglik <- function(p, j, X, scales) {
  b <- p[1:2] / scales
  a1 <- exp(p[3]); a2 <- exp(p[4])
  e <- exp(drop(X %*% b))
  lo <- ifelse(j == 0, P[5], P[pmax(j, 1)])
  hi <- ifelse(j == 0, Inf, P[j + 1])
  SL <- exp(-e * a1 * lo^a2)
  SU <- ifelse(is.finite(hi), exp(-e * a1 * hi^a2), 0)
  sum(log(SL - SU))
}
grad <- function(p, j, X, scales, h = 1e-6) sapply(1:4, function(i) {
  up <- p; dn <- p; up[i] <- up[i] + h; dn[i] <- dn[i] - h
  (loglik(up, j, X, scales) - loglik(dn, j, X, scales)) / (2 * h)
})
fit_case <- function(case, j, X) {
  scales <- apply(abs(X), 2, max)
  left <- ifelse(j == 0, P[5], P[pmax(j, 1)])
  right <- ifelse(j == 0, NA, P[j + 1])
  left[j == 1] <- NA
  fit <- tryCatch(suppressWarnings(survreg(Surv(left, right, type = "interval2") ~ X, dist = "weibull",
                                           control = ctl)), error = function(e) NULL)
  theta <- NULL
  if (!is.null(fit) && all(is.finite(coef(fit))) && fit$iter < ctl$iter.max && fit$scale > 1e-6) {
    mu <- coef(fit)[1]; g <- coef(fit)[-1]; sigma <- fit$scale
    th <- unname(c(-g / sigma, exp(-mu / sigma), 1 / sigma))
    p <- c(th[1:2] * scales, log(th[3:4]))
    if (isTRUE(max(abs(grad(p, j, X, scales, 1e-5))) < 1e-4 * sqrt(length(j)))) theta <- th
  }
  if (is.null(theta) && any(j > 0)) {
    start <- c(0, 0, log(mean(j > 0) / 4), 0)
    o <- optim(start, function(p) -loglik(p, j, X, scales), method = "BFGS",
               control = list(maxit = 10000, reltol = 1e-15))
    H <- optimHess(o$par, function(p) -loglik(p, j, X, scales))
    if (o$convergence == 0 && all(is.finite(o$par)) && isTRUE(max(abs(grad(o$par, j, X, scales))) < 1e-4) &&
        all(eigen(H, symmetric = TRUE, only.values = TRUE)$values > 1e-8))
      theta <- c(o$par[1:2] / scales, exp(o$par[3:4]))
  }
  if (is.null(theta)) {
    add(case, "none", "")
    return(invisible())
  }
  p <- c(theta[1:2] * scales, log(theta[3:4]))
  for (i in 1:4) add(case, i - 1, theta[i])
  add(case, "loglik", loglik(p, j, X, scales))
  invisible()
}
j0 <- bracket_of(as.matrix(d0[, 1:4]))
X0 <- cbind(d0$x1, d0$x2)
ended <- which(j0 > 0)
for (k in 0:5) {
  j <- rep(0, length(j0))
  j[ended[seq_len(k)]] <- j0[ended[seq_len(k)]]
  fit_case(sprintf("ended=%d", k), j, X0)
}
fit_case("one bracket", rep(1, length(j0)), X0)
for (p in c(6, 14)) {
  X <- X0
  X[1, 1] <- 10^p
  fit_case(sprintf("x1[0]=1e%d", p), j0, X)
}
X <- X0
X[, 2] <- X[, 1] + 1e-4 * (-1)^seq_len(nrow(X))
fit_case("x2=x1+1e-4*(-1)^t", j0, X)
for (v in 1:2) for (p in c(-6, 6)) {
  X <- X0
  X[, v] <- X[, v] * 10^p
  fit_case(sprintf("x%d*1e%d", v, p), j0, X)
}
write.csv(out, "hazards_interval_hard.csv", row.names = FALSE, quote = FALSE)
cat("R ", R.version$major, ".", R.version$minor, ", survival ", format(packageVersion("survival")), "\n", sep = "")
