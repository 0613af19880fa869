# Reference values for the correlogram of one series and the cross-correlations
# of two (base R only; made with R 4.2.2, the version is printed).
#   rho, QBP, QLB: acf(y, demean = TRUE) and Box.test(y, q, "Box-Pierce"/"Ljung-Box")
#   for q = 1..m.
#   PAC(p), se(p): lm(y(t) ~ y(t-1) + ... + y(t-p)) over t = p+1..n, the last
#   coefficient and its standard error rescaled to the divisor n - p
#   (summary.lm divides the residual sum of squares by n - 2p - 1).
#   pacf: R's Durbin-Levinson partial autocorrelations, for comparison only
#   (they come from the autocorrelations, not from the regressions).
#   r(j), cross: sum y(t) x(t-j) / (n - j) over the standard deviations of the
#   two overlapping stretches, all around the full-sample means, written out
#   here from its definition.
# The inputs are written to correlogram_input.csv (columns y, x) so the tests
# read the same values. Every number is written with 17 significant digits.
# Run from this folder: Rscript correlogram.R
cat(R.version.string, "\n")
set.seed(20261218)
n <- 240
e <- rnorm(n + 50)
y <- as.numeric(filter(e, c(0.5, -0.3), method = "recursive"))[51:(n + 50)]
y <- round(10 + y, 6)
x <- round(0.4 * c(0, head(y, -1)) + rnorm(n), 6)
write.csv(format(data.frame(y = y, x = x), digits = 17), "correlogram_input.csv", row.names = FALSE, quote = FALSE)
m <- 24
g <- function(v) sprintf("%.17g", v)
rho <- acf(y, lag.max = m, plot = FALSE, demean = TRUE)$acf[-1]
qbp <- sapply(1:m, function(q) unname(Box.test(y, lag = q, type = "Box-Pierce")$statistic))
qlb <- sapply(1:m, function(q) unname(Box.test(y, lag = q, type = "Ljung-Box")$statistic))
pac <- numeric(m); se <- numeric(m)
for (p in 1:m) {
  Y <- y[(p + 1):n]
  L <- sapply(1:p, function(l) y[(p + 1 - l):(n - l)])
  f <- summary(lm(Y ~ L))
  pac[p] <- f$coefficients[p + 1, 1]
  se[p] <- f$coefficients[p + 1, 2] * sqrt((n - 2 * p - 1) / (n - p))
}
pa <- as.numeric(pacf(y, lag.max = m, plot = FALSE)$acf)
r <- function(a, b, j) {
  a <- a - mean(a); b <- b - mean(b)
  ya <- a[(j + 1):n]; xb <- b[1:(n - j)]
  (sum(ya * xb) / (n - j)) / (sqrt(sum(ya^2) / (n - j)) * sqrt(sum(xb^2) / (n - j)))
}
rauto <- sapply(0:m, function(j) r(y, y, j))
rcross <- sapply(0:m, function(j) r(y, x, j))
lines <- c("lag,rho,qbp,qlb,pac,se,pacf_r,r_auto,r_cross",
           paste(0, "", "", "", "", "", "", g(rauto[1]), g(rcross[1]), sep = ","))
for (j in 1:m) lines <- c(lines, paste(j, g(rho[j]), g(qbp[j]), g(qlb[j]), g(pac[j]), g(se[j]), g(pa[j]),
                                       g(rauto[j + 1]), g(rcross[j + 1]), sep = ","))
writeLines(lines, "correlogram.csv")
