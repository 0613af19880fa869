# The pieces of Heckman's selection model that selection_heckman.R and
# selection_mroz.R share: the two-step start (the probit of d on Z by glm,
# the inverse Mills ratio, least squares of y on X and the ratio over the
# selected observations, the two-step s of u1), the log-likelihood of each
# observation written out by hand, the map from the unconstrained
# parameters (atanh(r), log(s)) and nlminb's maximum from the two-step
# values at tight tolerances. Sourced from this folder; run alone it only
# defines these.
f17 <- function(v) trimws(format(v, digits = 17))

selection_model <- function(d, y, X, Z) {
  sel <- d == 1
  kx <- ncol(X); kz <- ncol(Z)
  pr <- glm(d ~ Z - 1, family = binomial(link = "probit"), control = glm.control(epsilon = 1e-14, maxit = 100))
  c0 <- unname(coef(pr))
  q <- drop(Z %*% c0)
  lam <- dnorm(q) / pnorm(q)
  W <- cbind(X, lam)[sel, ]
  ys <- y[sel]
  beta <- solve(crossprod(W), crossprod(W, ys))
  e <- ys - drop(W %*% beta)
  s0 <- sqrt(mean(e^2) + beta[kx + 1]^2 * (mean(lam[sel] * q[sel]) + mean(lam[sel]^2)))
  llobs <- function(th) {
    b <- th[1:kx]; cc <- th[kx + 1:kz]; r <- th[kx + kz + 1]; s <- th[kx + kz + 2]
    qq <- drop(Z %*% cc)
    u <- (y - drop(X %*% b)) / s
    a <- (qq + r * u) / sqrt(1 - r^2)
    ifelse(sel, dnorm(u, log = TRUE) + pnorm(a, log.p = TRUE) - log(s), pnorm(-qq, log.p = TRUE))
  }
  to <- function(p) c(p[1:(kx + kz)], tanh(p[kx + kz + 1]), exp(p[kx + kz + 2]))
  negll <- function(p) -sum(llobs(to(p)))
  p0 <- c(beta[1:kx], c0, 0, log(s0))
  fit <- nlminb(p0, negll, control = list(rel.tol = 1e-15, x.tol = 1e-15, eval.max = 10000, iter.max = 10000))
  list(sel = sel, c0 = c0, beta = beta, s0 = s0, llobs = llobs, to = to, negll = negll, fit = fit,
       names = c(paste0("b(", 1:kx, ")"), paste0("c(", 1:kz, ")"), "r", "s"))
}
