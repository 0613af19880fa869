# The plain and White (HC0) variance matrices of a least-squares fit on a
# derivative matrix D, the same matrices the ARIMA program forms from its
# derivatives and residuals: u is made orthogonal to D (as the residuals
# are at a least-squares minimum), so lm(u ~ D - 1) has residuals u.
# Run from the repository root or this folder: Rscript variance_hc0.R
# R 4.x with sandwich. Writes variance_hc0_input.csv (D and u) and
# variance_hc0.csv (vcov and vcovHC HC0, row by row).
library(sandwich)
args <- commandArgs(trailingOnly = FALSE)
here <- dirname(normalizePath(sub("^--file=", "", args[grep("^--file=", args)])))
set.seed(42)
m <- 40
D <- cbind(1, rnorm(m), rnorm(m) * (1:m) / 10)
z <- rnorm(m) * (1 + abs(D[, 2]))
u <- as.numeric(resid(lm(z ~ D - 1)))
f <- lm(u ~ D - 1)
write.csv(data.frame(d1 = D[, 1], d2 = D[, 2], d3 = D[, 3], u = u), file.path(here, "variance_hc0_input.csv"),
          row.names = FALSE)
out <- data.frame(ols = as.numeric(t(vcov(f))), hc0 = as.numeric(t(vcovHC(f, type = "HC0"))))
write.csv(format(out, digits = 17), file.path(here, "variance_hc0.csv"), row.names = FALSE, quote = FALSE)
print(out)
