# The score of the Tobit log-likelihood (censoring at 0 from below) in
# (b, s), shared by tobit_hard.R and tobit_outlying_regressor.R to check
# that survreg's fit is a maximum: X may hold a column divided by a large
# value, b then multiplied by it, so that the score is formed in units
# where each column is of order 1. Sourced from this folder; run alone it
# only defines it.
tobit_score <- function(b, s, X, y) {
  z <- drop(X %*% b) / s
  up <- y > 0
  e <- (y - drop(X %*% b)) / s
  lambda <- exp(dnorm(z, log = TRUE) - pnorm(-z, log.p = TRUE))
  a <- ifelse(up, e / s, -lambda / s)
  gs <- sum(ifelse(up, -1 / s + e^2 / s, lambda * z / s))
  c(colSums(X * a), gs)
}
