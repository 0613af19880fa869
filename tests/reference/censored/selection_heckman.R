# Reference values of Heckman's sample selection model on simulated data:
# the two-step estimates (probit of d on z by glm, the inverse Mills ratio,
# least squares of y on x and the ratio over the selected observations, the
# two-step variance of u1) and the full-information ML estimates, found by
# maximising the log-likelihood written out by hand with nlminb and polished
# with optim (BFGS), both at tight tolerances, from the two-step values; the
# variance matrix of sqrt(n)(theta - theta0) is the inverse of the average
# outer product of the per-observation scores, taken by central differences.
# Writes the input data (selection_input.csv) too.
# Made with R 4.2.2 (stats only). Run from this folder:
#   Rscript selection_heckman.R
set.seed(20261218)
n <- 300
x1 <- round(rnorm(n), 4)
z1 <- round(rnorm(n), 4)
e2 <- rnorm(n)
e1 <- 0.5 * e2 + sqrt(1 - 0.25) * rnorm(n)
d <- as.integer(0.3 + 0.8 * x1 + 1.0 * z1 + e2 > 0)
y <- round(1 + 2 * x1 + 1.5 * e1, 4)
y[d == 0] <- 0
write.csv(data.frame(y = y, d = d, x1 = x1, z1 = z1), "selection_input.csv", row.names = FALSE, quote = FALSE)

dat <- read.csv("selection_input.csv")
X <- cbind(dat$x1, 1)            # the program puts the constant last
Z <- cbind(dat$x1, dat$z1, 1)
sel <- dat$d == 1
kx <- ncol(X); kz <- ncol(Z)

pr <- glm(dat$d ~ Z - 1, family = binomial(link = "probit"), control = glm.control(epsilon = 1e-14, maxit = 100))
c0 <- unname(coef(pr))
q <- drop(Z %*% c0)
lam <- dnorm(q) / pnorm(q)
W <- cbind(X, lam)[sel, ]
ys <- dat$y[sel]
beta <- solve(crossprod(W), crossprod(W, ys))
e <- ys - drop(W %*% beta)
v1 <- mean(e^2) + beta[kx + 1]^2 * (mean(lam[sel] * q[sel]) + mean(lam[sel]^2))
s0 <- sqrt(v1)

llobs <- function(th) {
  b <- th[1:kx]; cc <- th[kx + 1:kz]; r <- th[kx + kz + 1]; s <- th[kx + kz + 2]
  qq <- drop(Z %*% cc)
  u <- (dat$y - drop(X %*% b)) / s
  a <- (qq + r * u) / sqrt(1 - r^2)
  ifelse(sel, dnorm(u, log = TRUE) + pnorm(a, log.p = TRUE) - log(s), pnorm(-qq, log.p = TRUE))
}
# Unconstrained in atanh(r) and log(s).
to <- function(p) c(p[1:(kx + kz)], tanh(p[kx + kz + 1]), exp(p[kx + kz + 2]))
negll <- function(p) -sum(llobs(to(p)))
p0 <- c(beta[1:kx], c0, 0, log(s0))
fit <- nlminb(p0, negll, control = list(rel.tol = 1e-15, x.tol = 1e-15, eval.max = 10000, iter.max = 10000))
fit2 <- optim(fit$par, negll, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
pbest <- if (fit2$value < fit$objective) fit2$par else fit$par
th <- to(pbest)
ll <- sum(llobs(th))

d_ <- length(th)
G <- matrix(0, n, d_)
for (j in 1:d_) {
  h <- 1e-6 * max(1, abs(th[j]))
  tp <- th; tm <- th; tp[j] <- th[j] + h; tm[j] <- th[j] - h
  G[, j] <- (llobs(tp) - llobs(tm)) / (2 * h)
}
J <- crossprod(G) / n
V <- solve(J)

names2 <- c(paste0("b(", 1:kx, ")"), paste0("c(", 1:kz, ")"), "r", "s")
f17 <- function(v) trimws(format(v, digits = 17))
out <- rbind(
  data.frame(name = paste0("probit_", paste0("c(", 1:kz, ")")), value = f17(c0)),
  data.frame(name = paste0("twostep_", paste0("b(", 1:kx, ")")), value = f17(beta[1:kx])),
  data.frame(name = c("twostep_lambda", "twostep_s", "n", "n_s"), value = f17(c(beta[kx + 1], s0, n, sum(sel)))),
  data.frame(name = paste0("fiml_", names2), value = f17(th)),
  data.frame(name = "fiml_loglik", value = f17(ll)),
  data.frame(name = paste0("fiml_se_", names2), value = f17(sqrt(diag(V) / n))))
write.csv(out, "selection_heckman.csv", row.names = FALSE, quote = FALSE)
cat("R ", R.version$major, ".", R.version$minor, "\n", sep = "")
cat("nlminb:", fit$objective, fit$message, " optim:", fit2$value, fit2$convergence, "\n")
