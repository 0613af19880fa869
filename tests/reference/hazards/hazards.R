# Reference values of the proportional hazard models: Weibull and
# piecewise-constant hazards on interval-censored durations (bracket dummies),
# and a Weibull hazard on right-censored durations.
# Run from this folder: Rscript hazards.R
# R 4.2.2, survival 3.5-3, sandwich 3.0-2.
#
# The hazard of observation t at time s is exp(x'b) lambda(s); no constant in x.
# Weibull: Lambda(s) = a1 s^a2. survreg's Weibull, log T = mu + x'g + sigma W,
# is the same model with b = -g/sigma, a1 = exp(-mu/sigma), a2 = 1/sigma.
# Piecewise constant: lambda = a_j on the bracket (P_(j-1), P_j]; on
# person-period data the complementary log-log GLM with one intercept per
# bracket gives c_j = log(a_j (P_j - P_(j-1))).
# Standard errors: the outer product of the observations' scores (OPG),
# carried to (b, a) by the delta method, which is exact for an OPG matrix.
suppressPackageStartupMessages({library(survival); library(sandwich)})
options(digits = 15)
set.seed(20261218)

n <- 400
x1 <- rnorm(n)
x2 <- 50 * runif(n)          # a covariate on a large scale
b <- c(0.6, -0.02); a1 <- 0.08; a2 <- 1.4
eta <- exp(b[1] * x1 + b[2] * x2)
T <- (-log(runif(n)) / (a1 * eta))^(1 / a2)
P <- c(0, 1, 2, 4, 8)
M <- length(P) - 1
D <- sapply(1:M, function(j) as.integer(T > P[j] & T <= P[j + 1]))
colnames(D) <- sprintf("DUR(%g,%g]", P[-length(P)], P[-1])
interval <- data.frame(D, x1 = x1, x2 = x2, check.names = FALSE)
write.csv(interval, "hazards_interval_input.csv", row.names = FALSE)

rows <- list()
add <- function(model, names, est, se, ll) {
  rows[[length(rows) + 1]] <<- data.frame(model = model, parameter = names, estimate = est, se = se,
                                           loglik = ll)
}
opg_se <- function(S, G) {
  V <- G %*% solve(crossprod(S)) %*% t(G)
  sqrt(diag(V))
}
weibull_to_ph <- function(fit, k) {
  mu <- coef(fit)[1]; g <- coef(fit)[-1]; sigma <- fit$scale
  theta <- c(-g / sigma, exp(-mu / sigma), 1 / sigma)
  # d theta / d (mu, g, log sigma)
  G <- matrix(0, k + 2, k + 2)
  for (j in 1:k) { G[j, 1 + j] <- -1 / sigma; G[j, k + 2] <- g[j] / sigma }
  G[k + 1, 1] <- -theta[k + 1] / sigma; G[k + 1, k + 2] <- theta[k + 1] * mu / sigma
  G[k + 2, k + 2] <- -1 / sigma
  list(theta = theta, G = G)
}
ctl <- survreg.control(rel.tolerance = 1e-13, iter.max = 200)
pnames <- c("beta(1)", "beta(2)")

# Interval-censored Weibull: bracket j is (P_(j-1), P_j]; beyond P_M right-censored.
j <- apply(D, 1, function(r) if (any(r == 1)) which(r == 1)[1] else 0)
left <- ifelse(j == 0, P[M + 1], P[pmax(j, 1)])
right <- ifelse(j == 0, NA, P[j + 1])
left[j == 1] <- NA   # (0, P_1]: left-censored at P_1
fit <- survreg(Surv(left, right, type = "interval2") ~ x1 + x2, dist = "weibull", control = ctl)
tr <- weibull_to_ph(fit, 2)
# The observations' scores in (mu, g, log sigma) by central differences of
# their log-likelihoods written with pweibull (sandwich's estfun does not take
# interval-censored fits).
obs_loglik <- function(phi) {
  scale <- exp(phi[1] + phi[2] * x1 + phi[3] * x2); shape <- exp(-phi[4])
  SL <- ifelse(is.na(left), 1, pweibull(ifelse(is.na(left), 1, left), shape, scale, lower.tail = FALSE))
  SU <- ifelse(is.na(right), 0, pweibull(ifelse(is.na(right), 1, right), shape, scale, lower.tail = FALSE))
  log(SL - SU)
}
phi <- c(coef(fit), log(fit$scale))
S <- sapply(1:4, function(i) {
  h <- 1e-5 * max(1, abs(phi[i])); up <- phi; dn <- phi; up[i] <- up[i] + h; dn[i] <- dn[i] - h
  (obs_loglik(up) - obs_loglik(dn)) / (2 * h)
})
stopifnot(abs(sum(obs_loglik(phi)) - fit$loglik[2]) < 1e-8)
add("interval_weibull", c(pnames, "alpha(1)", "alpha(2)"), tr$theta, opg_se(S, tr$G), fit$loglik[2])

# Interval-censored piecewise constant, on person-period data.
pp <- do.call(rbind, lapply(1:n, function(i) {
  last <- if (j[i] == 0) M else j[i]
  data.frame(id = i, period = 1:last, y = as.integer(1:last == j[i]), x1 = x1[i], x2 = x2[i])
}))
pp$period <- factor(pp$period, levels = 1:M)
g <- glm(y ~ 0 + period + x1 + x2, family = binomial(link = "cloglog"), data = pp,
         control = glm.control(epsilon = 1e-14, maxit = 100))
cf <- coef(g)
alpha <- exp(cf[1:M]) / diff(P)
S <- rowsum(estfun(g), pp$id)
G <- matrix(0, M + 2, M + 2)   # (beta, alpha) from (c, beta)
G[1, M + 1] <- 1; G[2, M + 2] <- 1
for (m in 1:M) G[2 + m, m] <- alpha[m]
add("interval_piecewise", c(pnames, sprintf("alpha(%d)", 1:M)), c(cf[M + 1:2], alpha), opg_se(S, G),
    as.numeric(logLik(g)))

# Right-censored Weibull: C = 1 censored.
set.seed(20261219)
n2 <- 300
z1 <- rnorm(n2); z2 <- 50 * runif(n2)
Tr <- (-log(runif(n2)) / (a1 * exp(b[1] * z1 + b[2] * z2)))^(1 / a2)
cens <- runif(n2, 2, 15)
time <- pmin(Tr, cens)
C <- as.integer(Tr > cens)
right_data <- data.frame(T = time, C = C, z1 = z1, z2 = z2)
write.csv(right_data, "hazards_right_input.csv", row.names = FALSE)
fr <- survreg(Surv(time, 1 - C) ~ z1 + z2, dist = "weibull", control = ctl)
tr <- weibull_to_ph(fr, 2)
add("right_weibull", c(pnames, "alpha(1)", "alpha(2)"), tr$theta, opg_se(estfun(fr), tr$G), fr$loglik[2])

out <- do.call(rbind, rows)
write.csv(format(out, digits = 15), "hazards.csv", row.names = FALSE, quote = FALSE)
