# Reference values of the maximum likelihood results of the probit-type
# log-likelihood of probit_model.R (same data, probit_model_input.csv):
# the estimates from glm's probit fit, then by hand the average outer
# product M of the score vectors at the estimates, V = M^-1 (the variance
# matrix of sqrt(n)(b - b0)), t = sqrt(n) b / sqrt(V_ii), the two-sided
# normal p-values, the log-likelihood and the information criteria
# -2LL/n + 2k/n, + 2k ln(ln n)/n, + k ln(n)/n. Parameters: b1 the slope of x,
# b2 the constant, p = pnorm(b1 x + b2).
# Run from this folder: Rscript ml_probit_results.R
d <- read.csv("probit_model_input.csv")
fit <- glm(y ~ x, family = binomial(link = "probit"), data = d, control = glm.control(epsilon = 1e-14, maxit = 100))
b <- c(coef(fit)[["x"]], coef(fit)[["(Intercept)"]])
n <- nrow(d); k <- 2
z <- b[1] * d$x + b[2]
p <- pnorm(z)
ll <- sum(d$y * log(p) + (1 - d$y) * log(1 - p))
g <- (d$y - p) * dnorm(z) / (p * (1 - p))
S <- cbind(g * d$x, g)
M <- crossprod(S) / n
V <- solve(M)
t <- sqrt(n) * b / sqrt(diag(V))
pv <- 2 * (1 - pnorm(abs(t)))
ic <- -2 * ll / n + c(2 * k / n, 2 * k * log(log(n)) / n, k * log(n) / n)
f <- function(x) format(x, digits = 17)
out <- data.frame(
  name = c("b1", "b2", "loglik", "M11", "M12", "M22", "V11", "V12", "V22", "t1", "t2", "p1", "p2",
           "akaike", "hannan_quinn", "schwarz"),
  value = f(c(b, ll, M[1, 1], M[1, 2], M[2, 2], V[1, 1], V[1, 2], V[2, 2], t, pv, ic)))
write.csv(out, "ml_probit_results.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
