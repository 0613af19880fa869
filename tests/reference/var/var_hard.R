# Reference values of the hard-data rows of the VAR road: the VAR(2) with an
# intercept of g, c and i (var_estimation_input.csv), by least squares
# equation by equation, coefficients in the program's order (per equation:
# g(-1), c(-1), i(-1), g(-2), c(-2), i(-2), 1), with one change a case:
# each series in turn in units 1e-6 to 1e6 times its own; i at observation
# 100 a thousand times its value; c made constant (no estimate: its lags
# and the intercept are collinear); c replaced by g + d e(t), e(t) =
# (7919 t mod 101)/101 - 0.5, t = 1, 2, ..., d chosen so that cond(X'X) is
# about 1e10 and 1e17 (printed as the script runs).
# Run from this folder: Rscript var_hard.R (R 4.2.2, Debian 12).
# Writes var_hard.csv: road,case,parameter,value ("none" where no estimate
# exists).
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
num <- function(x) sprintf("%.17g", x)
vr <- read.csv(file.path(here, "var_estimation_input.csv"))
rows <- list()
add <- function(case, values) {
  if (is.null(values)) {
    rows[[length(rows) + 1]] <<- data.frame(road = "VAR", case = case, parameter = "none", value = "")
    return(invisible())
  }
  rows[[length(rows) + 1]] <<- data.frame(road = "VAR", case = case, parameter = seq_along(values) - 1,
                                           value = num(values))
}
design <- function(d) {
  n <- nrow(d)
  as.matrix(cbind(d[2:(n - 1), ], d[1:(n - 2), ], 1))
}
var2 <- function(d) {
  X <- design(d)
  if (qr(X, tol = 1e-13)$rank < ncol(X)) return(NULL)
  n <- nrow(d)
  b <- c()
  for (j in 1:3) b <- c(b, lm.fit(X, d[3:n, j], tol = 0)$coefficients)
  unname(b)
}
for (j in 1:3) {
  for (c in c(1e-6, 1e-3, 1e3, 1e6)) {
    d <- vr; d[, j] <- d[, j] * c
    add(sprintf("%s*%g", names(vr)[j], c), var2(d))
  }
}
d <- vr; d$i[100] <- d$i[100] * 1000; add("i[99]*1000", var2(d))
d <- vr; d$c <- 0.01; add("c constant", var2(d))
e <- ((7919 * seq_len(nrow(vr))) %% 101) / 101 - 0.5
for (dd in c(7e-5, 2e-8)) {
  d <- vr; d$c <- d$g + dd * e
  cat(sprintf("VAR c = g + %g e: cond(X'X) = %.3g\n", dd, kappa(design(d), exact = TRUE)^2))
  add(sprintf("c=g+%g*e", dd), var2(d))
}
write.csv(do.call(rbind, rows), file.path(here, "var_hard.csv"), row.names = FALSE, quote = FALSE)
