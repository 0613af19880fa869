# Reference values of the nonlinear least squares results of the exponential
# response g(x, b) = b2 exp(b1 x): nls's estimates, then by hand the average
# outer product A of the derivative vectors d_t = (b2 x exp(b1 x), exp(b1 x))
# at the estimates, B the same weighted by the squared residuals,
# s2 = RSS / (n - k), the standard variance matrix V = s2 A^-1 and White's
# H = A^-1 B A^-1 (both of sqrt(n)(b - b0); V / n is vcov(nls)), t-values,
# normal p-values, RSS, TSS and R-square. The input data are written too
# (nlls_exponential_input.csv), seeded.
# Run from this folder: Rscript nlls_exponential.R
set.seed(20261218)
n <- 30
x <- round(runif(n, 0, 2), 4)
y <- round(1.5 * exp(0.5 * x) + rnorm(n, 0, 1.5 * (1 + x)), 4)
write.csv(data.frame(y = y, x = x), "nlls_exponential_input.csv", row.names = FALSE, quote = FALSE)
fit <- nls(y ~ b2 * exp(b1 * x), start = list(b1 = 0.5, b2 = 1), control = nls.control(tol = 1e-8, maxiter = 200))
b <- c(coef(fit)[["b1"]], coef(fit)[["b2"]])
# A few more Gauss-Newton steps take the estimates to the last digits.
for (i in 1:5) {
  e <- exp(b[1] * x)
  J <- cbind(b[2] * x * e, e)
  b <- b + drop(solve(crossprod(J), crossprod(J, y - b[2] * e)))
}
k <- 2
e <- exp(b[1] * x)
u <- y - b[2] * e
D <- cbind(b[2] * x * e, e)
A <- crossprod(D) / n
B <- crossprod(D * u) / n
rss <- sum(u^2)
tss <- sum((y - mean(y))^2)
s2 <- rss / (n - k)
Ai <- solve(A)
V <- s2 * Ai
H <- Ai %*% B %*% Ai
stopifnot(max(abs(V / n - vcov(fit))) < 1e-8 * max(abs(vcov(fit))))
t <- sqrt(n) * b / sqrt(diag(V))
th <- sqrt(n) * b / sqrt(diag(H))
f <- function(v) format(v, digits = 17)
out <- data.frame(
  name = c("b1", "b2", "rss", "tss", "r2", "s2", "A11", "A12", "A22", "B11", "B12", "B22",
           "V11", "V12", "V22", "H11", "H12", "H22", "t1", "t2", "th1", "th2", "p1", "p2", "ph1", "ph2"),
  value = f(c(b, rss, tss, 1 - rss / tss, s2, A[1, 1], A[1, 2], A[2, 2], B[1, 1], B[1, 2], B[2, 2],
              V[1, 1], V[1, 2], V[2, 2], H[1, 1], H[1, 2], H[2, 2], t, th,
              2 * (1 - pnorm(abs(t))), 2 * (1 - pnorm(abs(th))))))
write.csv(out, "nlls_exponential.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
