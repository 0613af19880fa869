# The two stages of the conditional least-squares residuals of an ARMA
# model, every pre-sample value zero: an AR factor (1 - a L^lag) applied to
# u, and an MA factor inverted, w = (1 - a L^lag) e solved for e. Sourced by
# the reference scripts of this folder and of ../hard_data.
ar_stage <- function(u, a, lag) {
  n <- length(u); v <- u
  if (n > lag) v[(lag + 1):n] <- u[(lag + 1):n] - a * u[1:(n - lag)]
  v
}
ma_stage <- function(w, a, lag) {
  f <- numeric(lag); f[lag] <- a
  as.numeric(stats::filter(w, f, method = "recursive"))
}
