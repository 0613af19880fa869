# Reference values of a two-stage nonlinear GMM estimation, by hand: the
# moment function u = y - exp(b x) with the instruments 1 and z gives the two
# moments u and u z. Stage 1 minimises Q(b) = gbar' gbar (W = I); at its
# estimate b1, A = (1/n) sum g_t g_t' (uncentred) and W = A^-1; stage 2
# minimises gbar' W gbar. At the second-stage estimate b2: D = d gbar / d b
# (analytic), V = (D' W D)^-1 (the variance of sqrt(n)(b - b0)), the t-value
# sqrt(n) b2 / sqrt(V), and the J statistic n Q(b2), chi-square(1) with its
# upper-tail p-value. The input data are written too (gmm_two_stage_input.csv),
# seeded. Run from this folder: Rscript gmm_two_stage.R
set.seed(20261219)
n <- 50
z <- round(rnorm(n), 4)
x <- round(0.8 * z + rnorm(n, 0, 0.6), 4)
y <- round(exp(0.4 * x) + rnorm(n, 0, 0.3) + 0.15 * z^2, 4)
write.csv(data.frame(y = y, x = x, z = z), "gmm_two_stage_input.csv", row.names = FALSE, quote = FALSE)
g <- function(b) { u <- y - exp(b * x); cbind(u, u * z) }
gbar <- function(b) colMeans(g(b))
Q <- function(b, W) { m <- gbar(b); drop(t(m) %*% W %*% m) }
I2 <- diag(2)
b1 <- optimize(Q, c(-2, 2), W = I2, tol = 1e-12)$minimum
G1 <- g(b1)
A <- crossprod(G1) / n
W <- solve(A)
b2 <- optimize(Q, c(-2, 2), W = W, tol = 1e-12)$minimum
q2 <- Q(b2, W)
e <- exp(b2 * x)
D <- c(mean(-x * e), mean(-x * e * z))
V <- 1 / drop(t(D) %*% W %*% D)
t2 <- sqrt(n) * b2 / sqrt(V)
J <- n * q2
f <- function(v) format(v, digits = 17)
out <- data.frame(
  name = c("b1", "q1", "A11", "A12", "A22", "W11", "W12", "W22", "b2", "q2", "D1", "D2", "V", "t", "p", "J", "pJ"),
  value = f(c(b1, Q(b1, I2), A[1, 1], A[1, 2], A[2, 2], W[1, 1], W[1, 2], W[2, 2], b2, q2, D, V, t2,
              2 * (1 - pnorm(abs(t2))), J, 1 - pchisq(J, 1))))
write.csv(out, "gmm_two_stage.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
