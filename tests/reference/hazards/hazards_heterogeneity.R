# Reference values of the mixed proportional hazard models: a Weibull hazard
# with Gamma heterogeneity (right-censored and interval-censored durations)
# and with semi-nonparametric (SNP) heterogeneity of order 3 (right-censored).
# Run from this folder: Rscript hazards_heterogeneity.R
# R 4.2.2, base R only (optim and nlm).
#
# The hazard of observation t at time s is V exp(x'b) lambda(s), V a common
# unobserved variable; no constant in x. Weibull: Lambda(s) = a1 s^a2.
# With u = exp(-exp(x'b) Lambda(T)) and H(u) = E[u^V], h = H':
#   censored spell (C = 1):   ln H(u)
#   ended spell (C = 0):      ln h(u) + ln u + x'b + ln lambda(T)
#   bracket (L, U]:           ln(H(u_L) - H(u_U)); beyond the last: ln H(u_last)
# Gamma(delta, 1/delta): H(u) = (1 - ln(u) / delta)^(-delta).
# SNP of order q: h(u) = (1 + sum_j d_j rho_j(u))^2 / (1 + sum d_j^2), j = 1..q,
# rho_j(u) = sqrt(2j + 1) P_j(2u - 1), d_1 = 0; H is the exact integral of the
# polynomial h (power coefficients, no quadrature).
# The likelihoods are maximised by hand (optim BFGS, polished by nlm);
# standard errors are the outer product of the observations' scores (OPG),
# the scores by central differences.
options(digits = 15)
set.seed(20261219)

n <- 500
x1 <- rnorm(n)
x2 <- 10 * runif(n)
b <- c(0.5, -0.08); a1 <- 0.3; a2 <- 1.5; delta <- 2
V <- rgamma(n, shape = delta, rate = delta)
eta <- exp(b[1] * x1 + b[2] * x2)
Tt <- (-log(runif(n)) / (a1 * eta * V))^(1 / a2)
Tmax <- 4
C <- as.integer(Tt > Tmax)
T <- pmin(Tt, Tmax)
write.csv(data.frame(T = T, C = C, z1 = x1, z2 = x2), "hazards_heterogeneity_right_input.csv", row.names = FALSE)
P <- c(0, 1, 2, 4, 8)
M <- length(P) - 1
D <- sapply(1:M, function(j) as.integer(Tt > P[j] & Tt <= P[j + 1]))
colnames(D) <- sprintf("DUR(%g,%g]", P[-length(P)], P[-1])
write.csv(data.frame(D, x1 = x1, x2 = x2, check.names = FALSE), "hazards_heterogeneity_interval_input.csv",
          row.names = FALSE)
X <- cbind(x1, x2)

# Gamma: ln H and ln h as functions of z = -ln u.
lnH_gamma <- function(z, d) -d * log1p(z / d)
lnhu_gamma <- function(z, d) -(d + 1) * log1p(z / d)  # ln(u h(u)), no cancellation against z

# SNP of order q through power coefficients of the polynomial s(v).
legendre_power <- function(j) {  # coefficients (v^0..v^j) of rho_j(v) = sqrt(2j+1) P_j(2v - 1)
  # P_j(x) = sum_k (-1)^(j-k) C(j,k) C(j+k,k) ((x+1)/2)^k, and (x+1)/2 = v
  k <- 0:j
  sqrt(2 * j + 1) * (-1)^(j - k) * choose(j, k) * choose(j + k, k)
}
snp_poly <- function(dfree, q) {  # s(v) = 1 + sum_{j=1..q} d_j rho_j, d_1 = 0
  d <- c(0, dfree)
  s <- numeric(q + 1); s[1] <- 1
  for (j in 1:q) s[1:(j + 1)] <- s[1:(j + 1)] + d[j] * legendre_power(j)
  list(s = s, D = 1 + sum(d^2))
}
poly_square <- function(s) { r <- numeric(2 * length(s) - 1); for (i in seq_along(s)) r[i:(i + length(s) - 1)] <- r[i:(i + length(s) - 1)] + s[i] * s; r }
lnH_snp <- function(z, dfree, q) {  # ln(u G(u)), G(u) = sum c_i u^i / (i + 1)
  p <- snp_poly(dfree, q); c2 <- poly_square(p$s) / p$D
  u <- exp(-z); i <- seq_along(c2) - 1
  G <- sapply(u, function(uu) sum(c2 * uu^i / (i + 1)))
  log(G) - z
}
lnhu_snp <- function(z, dfree, q) {
  p <- snp_poly(dfree, q); u <- exp(-z); i <- seq_along(p$s) - 1
  s <- sapply(u, function(uu) sum(p$s * uu^i))
  2 * log(abs(s)) - log(p$D) - z
}

split_par <- function(th) list(b = th[1:2], a1 = th[3], a2 = th[4], c = th[-(1:4)])
right_obs <- function(th, lnH, lnhu) {
  p <- split_par(th); xb <- drop(X %*% p$b); z <- exp(xb) * p$a1 * T^p$a2
  ifelse(C == 1, lnH(z, p$c), lnhu(z, p$c) + xb + log(p$a1 * p$a2 * T^(p$a2 - 1)))
}
interval_obs <- function(th, lnH) {
  p <- split_par(th); xb <- drop(X %*% p$b); e <- exp(xb)
  j <- apply(D, 1, function(r) if (any(r == 1)) which(r == 1)[1] else 0)
  lo <- ifelse(j == 0, P[M + 1], P[pmax(j, 1)])
  hi <- ifelse(j == 0, Inf, P[pmin(j + 1, M + 1)])
  lo[j == 1] <- 0
  SL <- exp(lnH(e * p$a1 * lo^p$a2, p$c))
  SU <- ifelse(is.infinite(hi), 0, exp(lnH(e * p$a1 * ifelse(is.infinite(hi), 1, hi)^p$a2, p$c)))
  log(SL - SU)
}

rows <- list()
fit <- function(model, obs, start, names, lower) {
  # Maximise over (b, log a1, log a2, c) for positivity, then report (b, a1, a2, c).
  to <- function(w) { th <- w; th[3:4] <- exp(w[3:4]); if (lower > 0) th[5] <- exp(w[5]); th }
  from <- function(th) { w <- th; w[3:4] <- log(th[3:4]); if (lower > 0) w[5] <- log(th[5]); w }
  f <- function(w) { v <- -sum(obs(to(w))); if (is.finite(v)) v else 1e30 }
  o <- optim(from(start), f, method = "BFGS", control = list(reltol = 1e-15, maxit = 5000))
  o2 <- nlm(f, o$par, gradtol = 1e-12, steptol = 1e-15, iterlim = 1000)
  # Newton steps with central-difference gradients and optimHess to finish.
  w <- o2$estimate
  grad <- function(w) sapply(seq_along(w), function(i) {
    h <- 1e-6 * max(1, abs(w[i])); up <- w; dn <- w; up[i] <- up[i] + h; dn[i] <- dn[i] - h
    (f(up) - f(dn)) / (2 * h)
  })
  for (it in 1:20) w <- w - solve(optimHess(w, f, grad), grad(w))
  th <- to(w)
  S <- sapply(seq_along(th), function(i) {
    h <- 1e-5 * max(1e-2, abs(th[i])); up <- th; dn <- th; up[i] <- up[i] + h; dn[i] <- dn[i] - h
    (obs(up) - obs(dn)) / (2 * h)
  })
  g <- colSums(S)
  cat(model, "theta", th, "\n"); cat(model, "loglik", sum(obs(th)), "gradient", g, "\n")
  stopifnot(max(abs(g)) < 1e-4)
  se <- sqrt(diag(solve(crossprod(S))))
  rows[[length(rows) + 1]] <<- data.frame(model = model, parameter = names, estimate = th, se = se,
                                           loglik = sum(obs(th)))
}
pn <- c("beta(1)", "beta(2)", "alpha(1)", "alpha(2)")
fit("right_weibull_gamma", function(th) right_obs(th, lnH_gamma, lnhu_gamma), c(0.3, 0, 0.5, 1.2, 1),
    c(pn, "delta"), 1)
fit("interval_weibull_gamma", function(th) interval_obs(th, lnH_gamma), c(0.3, 0, 0.5, 1.2, 1), c(pn, "delta"), 1)
q <- 3
fit("right_weibull_snp3", function(th) right_obs(th, function(z, c) lnH_snp(z, c, q), function(z, c) lnhu_snp(z, c, q)),
    c(0.3, 0, 0.5, 1.2, 0, 0), c(pn, "delta(2)", "delta(3)"), 0)
out <- do.call(rbind, rows)
write.csv(out, "hazards_heterogeneity.csv", row.names = FALSE, quote = FALSE)
print(out)
