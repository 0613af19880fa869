# Reference value of a probit-type log-likelihood built step by step in the
# nonlinear model language: sum over the observations of
# y log(p) + (1 - y) log(1 - p), p = pnorm(b1 x + b2), at given parameters,
# with 17 significant digits (base R, made with R 4.2.2). The input data are
# written too (probit_model_input.csv), seeded, so the test reads the same
# values. Run from this folder: Rscript probit_model.R
set.seed(20261217)
n <- 40
x <- round(rnorm(n, 1, 1.5), 4)
y <- as.integer(0.3 + 0.8 * x + rnorm(n) > 0)
write.csv(data.frame(y = y, x = x), "probit_model_input.csv", row.names = FALSE, quote = FALSE)
out <- NULL
for (b in list(c(0.8, 0.3), c(-0.25, 1.1), c(0.5, -0.2))) {
  p <- pnorm(b[1] * x + b[2])
  ll <- sum(y * log(p) + (1 - y) * log(1 - p))
  out <- rbind(out, data.frame(b1 = b[1], b2 = b[2], loglik = format(ll, digits = 17)))
}
write.csv(out, "probit_model.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
