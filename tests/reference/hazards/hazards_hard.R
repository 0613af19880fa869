# Reference values of HAZFITA's Weibull hazard exp(x'b) a1 s^a2 on hard
# right-censored data: the sample of hazards_right_input.csv (n = 300; T,
# the censoring dummy C, z1 and z2; written by hazards.R) changed in one way
# per case:
#   - ended=k: every spell censored but the k shortest of those that ended
#     (k = 0 to 5, the number of parameters plus one);
#   - T equal: every duration 5;
#   - z1[0]=1e3 .. 1e14: z1 of the first observation;
#   - z2=z1+1e-4*(-1)^t: z2 replaced by z1 plus or minus 1e-4 (t from 1);
#   - T*1e-6 .. z2*1e6: one variable multiplied by 1e-6 or 1e6.
# survival's survreg (Weibull: log T = mu + x'g + sigma W), fitted to a
# relative change of the log-likelihood below 1e-13, is the same model with
# b = -g / sigma, a1 = exp(-mu / sigma), a2 = 1 / sigma. A case has a
# maximum when survreg converges to finite values whose score, in units
# where each column is of order 1, is zero to rounding, or, where survreg
# fails, when optim's BFGS converges to a point whose score is zero and
# whose Hessian is negative definite; else "none". For
# each case with a maximum: (beta(1), beta(2), alpha(1), alpha(2)) and the
# log-likelihood, to 17 digits, in hazards_hard.csv.
# Made with R 4.2.2 and survival 3.5.3. Run from this folder:
#   Rscript hazards_hard.R
suppressPackageStartupMessages(library(survival))
d0 <- read.csv("hazards_right_input.csv")
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 500)
out <- NULL
add <- function(case, parameter, value) {
  out <<- rbind(out, data.frame(case = case, parameter = parameter,
                                value = trimws(format(value, digits = 17))))
}
# The log-likelihood in (b, log a1, log a2), each b scaled by its column's
# largest magnitude, and its score by central differences.
loglik <- function(p, d, scales) {
  b <- p[1:2] / scales
  a1 <- exp(p[3]); a2 <- exp(p[4])
  eta <- drop(cbind(d$z1, d$z2) %*% b)
  ended <- d$C == 0
  sum(ifelse(ended, eta + log(a1) + log(a2) + (a2 - 1) * log(d$T), 0) - exp(eta) * a1 * d$T^a2)
}
fit_case <- function(case, d) {
  fit <- tryCatch(suppressWarnings(survreg(Surv(T, 1 - C) ~ z1 + z2, data = d, dist = "weibull",
                                           control = ctl)), error = function(e) NULL)
  ok <- !is.null(fit) && all(is.finite(coef(fit))) && fit$iter < ctl$iter.max && fit$scale > 1e-6
  if (ok) {
    mu <- coef(fit)[1]; g <- coef(fit)[-1]; sigma <- fit$scale
    theta <- unname(c(-g / sigma, exp(-mu / sigma), 1 / sigma))
    scales <- c(max(abs(d$z1)), max(abs(d$z2)))
    p <- c(theta[1:2] * scales, log(theta[3]), log(theta[4]))
    score <- sapply(1:4, function(i) {
      h <- 1e-5; up <- p; dn <- p; up[i] <- up[i] + h; dn[i] <- dn[i] - h
      (loglik(up, d, scales) - loglik(dn, d, scales)) / (2 * h)
    })
    ok <- max(abs(score)) < 1e-4 * sqrt(nrow(d)) && abs(loglik(p, d, scales) - fit$loglik[2]) < 1e-6
  }
  if (!ok) {
    # survreg may fail where a maximum exists: optim's BFGS on the same
    # log-likelihood from the start without covariates, kept only where it
    # converged to a point whose score is zero to rounding and whose
    # Hessian is negative definite.
    scales <- c(max(abs(d$z1)), max(abs(d$z2)))
    events <- sum(d$C == 0)
    if (events > 0) {
      start <- c(0, 0, log(events / sum(d$T)), 0)
      o <- optim(start, function(p) -loglik(p, d, scales), method = "BFGS",
                 control = list(maxit = 10000, reltol = 1e-15))
      H <- optimHess(o$par, function(p) -loglik(p, d, scales))
      g <- sapply(1:4, function(i) {
        h <- 1e-6; up <- o$par; dn <- o$par; up[i] <- up[i] + h; dn[i] <- dn[i] - h
        (loglik(up, d, scales) - loglik(dn, d, scales)) / (2 * h)
      })
      if (o$convergence == 0 && all(is.finite(o$par)) && max(abs(g)) < 1e-4 &&
          all(eigen(H, symmetric = TRUE, only.values = TRUE)$values > 1e-8)) {
        theta <- c(o$par[1:2] / scales, exp(o$par[3:4]))
        for (j in 1:4) add(case, j - 1, theta[j])
        add(case, "loglik", -o$value)
        return(invisible())
      }
    }
    add(case, "none", "")
    return(invisible())
  }
  for (j in 1:4) add(case, j - 1, theta[j])
  add(case, "loglik", fit$loglik[2])
  invisible()
}
ended <- which(d0$C == 0)
ended <- ended[order(d0$T[ended])]
for (k in 0:5) {
  d <- d0
  d$C <- 1
  d$C[ended[seq_len(k)]] <- 0
  fit_case(sprintf("ended=%d", k), d)
}
d <- d0
d$T <- 5
fit_case("T equal", d)
for (p in c(3, 6, 10, 14)) {
  d <- d0
  d$z1[1] <- 10^p
  fit_case(sprintf("z1[0]=1e%d", p), d)
}
d <- d0
d$z2 <- d$z1 + 1e-4 * (-1)^seq_len(nrow(d))
fit_case("z2=z1+1e-4*(-1)^t", d)
for (v in c("T", "z1", "z2")) for (p in c(-6, 6)) {
  d <- d0
  d[[v]] <- d[[v]] * 10^p
  fit_case(sprintf("%s*1e%d", v, p), d)
}
write.csv(out, "hazards_hard.csv", row.names = FALSE, quote = FALSE)
cat("R ", R.version$major, ".", R.version$minor, ", survival ", format(packageVersion("survival")), "\n", sep = "")
