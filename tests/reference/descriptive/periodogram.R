# Reference values for the periodogram (base R only; made with R 4.2.2, the
# version is printed): P_k = 2 * spec.pgram(x, taper = 0, detrend = FALSE,
# demean = FALSE, fast = FALSE)$spec at the Fourier frequencies k/n, k = 1..m,
# and P_0 = 2 * sum(x)^2 / n (spec.pgram leaves frequency 0 out); the
# standardized ordinates (m - 1) P_k / (S - P_k), (m - 1) P_0 / S with
# S = P_1 + ... + P_m, and their F p-values pf(p, 2, 2m - 2, lower.tail = FALSE)
# (pf(p, 1, 2m - 2) for k = 0). Two lengths: n = 101 (a prime) and n = 105
# (3 * 5 * 7), the first 101 and all 105 values of the same series.
# The input is written to periodogram_input.csv.
# Run from this folder: Rscript periodogram.R
cat(R.version.string, "\n")
set.seed(20261219)
x <- round(5 + as.numeric(arima.sim(list(ar = 0.6), n = 105)) + 0.8 * sin(2 * pi * (1:105) / 7), 6)
write.csv(format(data.frame(x = x), digits = 17), "periodogram_input.csv", row.names = FALSE, quote = FALSE)
g <- function(v) sprintf("%.17g", v)
lines <- "n,k,P,p,pvalue"
for (n in c(101, 105)) {
  y <- x[1:n]
  m <- (n - 1) / 2
  s <- spec.pgram(y, taper = 0, detrend = FALSE, demean = FALSE, fast = FALSE, plot = FALSE)
  P <- c(2 * sum(y)^2 / n, 2 * s$spec[1:m])
  stopifnot(abs(s$freq[1:m] - (1:m) / n) < 1e-12)
  S <- sum(P[-1])
  p <- c((m - 1) * P[1] / S, (m - 1) * P[-1] / (S - P[-1]))
  pv <- c(pf(p[1], 1, 2 * m - 2, lower.tail = FALSE), pf(p[-1], 2, 2 * m - 2, lower.tail = FALSE))
  for (k in 0:m) lines <- c(lines, paste(n, k, g(P[k + 1]), g(p[k + 1]), g(pv[k + 1]), sep = ","))
}
writeLines(lines, "periodogram.csv")
