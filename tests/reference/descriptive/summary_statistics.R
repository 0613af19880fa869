# Reference values for the summary statistics and the moment, variance and
# correlation matrices of three variables (base R only; made with R 4.2.2, the
# version is printed). The deciles are the order statistics at the rounded
# positions (quantile type 3); the eigenvalues are eigen()'s, largest first.
# The input is written to summary_statistics_input.csv (one column a
# variable) so the tests read the same values. Every number is written with
# 17 significant digits.
# Run from this folder: Rscript summary_statistics.R
set.seed(20261218)
n <- 23
x1 <- round(rnorm(n, 10, 3), 4)
x2 <- round(0.6 * x1 + rnorm(n, 0, 2), 4)
x3 <- round(runif(n, -5, 5), 4)
d <- data.frame(x1 = x1, x2 = x2, x3 = x3)
write.csv(format(d, digits = 17), "summary_statistics_input.csv", row.names = FALSE, quote = FALSE)
g <- function(v) sprintf("%.17g", v)
rows <- c()
for (name in names(d)) {
  v <- d[[name]]
  q <- quantile(v, probs = (1:9) / 10, type = 3, names = FALSE)
  rows <- c(rows, paste(c(name, g(c(length(v), min(v), max(v), sum(v), mean(v), var(v), sd(v), q))), collapse = ","))
}
writeLines(c("variable,n,min,max,sum,mean,var,sd,q10,q20,q30,q40,q50,q60,q70,q80,q90", rows),
           "summary_statistics.csv")
X <- as.matrix(d)
M <- crossprod(X) / n
V <- cov(X)
R <- cor(X)
out <- c()
for (m in list(list("M", M), list("V", V), list("R", R))) {
  e <- eigen(m[[2]], symmetric = TRUE)
  out <- c(out, paste(c(m[[1]], "matrix", g(as.vector(m[[2]]))), collapse = ","))
  out <- c(out, paste(c(m[[1]], "values", g(e$values)), collapse = ","))
  # Eigenvectors are unique up to sign: each column is written with its
  # largest element (by size) positive.
  E <- e$vectors
  for (j in 1:ncol(E)) if (E[which.max(abs(E[, j])), j] < 0) E[, j] <- -E[, j]
  out <- c(out, paste(c(m[[1]], "vectors", g(as.vector(E))), collapse = ","))
}
writeLines(out, "moment_matrices.csv")
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
