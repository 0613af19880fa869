# Reference values of Heckman's sample selection model on simulated data:
# the two-step estimates (probit of d on z by glm, the inverse Mills ratio,
# least squares of y on x and the ratio over the selected observations, the
# two-step variance of u1) and the full-information ML estimates, found by
# maximising the log-likelihood written out by hand with nlminb and polished
# with optim (BFGS), both at tight tolerances, from the two-step values; the
# variance matrix of sqrt(n)(theta - theta0) is the inverse of the average
# outer product of the per-observation scores, taken by central differences.
# The two-step start, the log-likelihood and nlminb's run are
# selection_likelihood.R's. Writes the input data (selection_input.csv) too.
# Made with R 4.2.2 (stats only). Run from this folder:
#   Rscript selection_heckman.R
source("selection_likelihood.R")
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
kx <- ncol(X); kz <- ncol(Z)

m <- selection_model(dat$d, dat$y, X, Z)
fit <- m$fit
fit2 <- optim(fit$par, m$negll, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
pbest <- if (fit2$value < fit$objective) fit2$par else fit$par
th <- m$to(pbest)
ll <- sum(m$llobs(th))

d_ <- length(th)
G <- matrix(0, n, d_)
for (j in 1:d_) {
  h <- 1e-6 * max(1, abs(th[j]))
  tp <- th; tm <- th; tp[j] <- th[j] + h; tm[j] <- th[j] - h
  G[, j] <- (m$llobs(tp) - m$llobs(tm)) / (2 * h)
}
J <- crossprod(G) / n
V <- solve(J)

out <- rbind(
  data.frame(name = paste0("probit_", paste0("c(", 1:kz, ")")), value = f17(m$c0)),
  data.frame(name = paste0("twostep_", paste0("b(", 1:kx, ")")), value = f17(m$beta[1:kx])),
  data.frame(name = c("twostep_lambda", "twostep_s", "n", "n_s"), value = f17(c(m$beta[kx + 1], m$s0, n, sum(m$sel)))),
  data.frame(name = paste0("fiml_", m$names), value = f17(th)),
  data.frame(name = "fiml_loglik", value = f17(ll)),
  data.frame(name = paste0("fiml_se_", m$names), value = f17(sqrt(diag(V) / n))))
write.csv(out, "selection_heckman.csv", row.names = FALSE, quote = FALSE)
cat("R ", R.version$major, ".", R.version$minor, "\n", sep = "")
cat("nlminb:", fit$objective, fit$message, " optim:", fit2$value, fit2$convergence, "\n")
