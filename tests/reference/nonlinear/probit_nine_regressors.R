# Reference values of a probit with a constant and nine regressors, the
# model of the whole-program probit benchmark at a test's size: 1000
# observations drawn here (regressors rounded to four decimals, so that the
# CSV holds them exactly), y = 1 exactly when the index plus a standard
# normal error is positive. glm's probit fit (a Newton-type iteration run to
# a tight tolerance) gives the estimates in the estimation's order, X1..X9
# and then the constant, their standard errors and the log-likelihood.
# Writes probit_nine_regressors_input.csv (y, X1..X9) and
# probit_nine_regressors.csv (name,value).
# Run from this folder: Rscript probit_nine_regressors.R
set.seed(20261217)
n <- 1000
slope <- c(0.5, -0.4, 0.3, -0.2, 0.1, 0.6, -0.5, 0.25, -0.15)
X <- matrix(0, n, 9)
for (j in 1:9) X[, j] <- (0.5 + 0.1 * j) * rnorm(n) + 0.05 * j
X[, 7:9] <- X[, 7:9] + 0.4 * X[, 1]
X <- round(X, 4)
y <- as.numeric(0.25 + X %*% slope + rnorm(n) > 0)
d <- data.frame(y = y, X)
names(d) <- c("y", paste0("X", 1:9))
write.csv(d, "probit_nine_regressors_input.csv", row.names = FALSE, quote = FALSE)
fit <- glm(y ~ ., family = binomial(link = "probit"), data = d, control = glm.control(epsilon = 1e-14, maxit = 100))
s <- summary(fit)$coefficients
o <- c(2:10, 1)
f <- function(x) format(x, digits = 17)
out <- data.frame(name = c(paste0("b", 1:10), paste0("se", 1:10), "loglik"),
                  value = f(c(s[o, 1], s[o, 2], as.numeric(logLik(fit)))))
write.csv(out, "probit_nine_regressors.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
