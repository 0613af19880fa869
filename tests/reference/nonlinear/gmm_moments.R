# Reference values of the sample moments of a conditional moment restriction
# E[y - b1 x - b2 | z] = 0 with the instruments z and 1: the means of
# (y - b1 x - b2) z and of y - b1 x - b2 over the complete observations, at
# given parameters, with 17 significant digits (base R, made with R 4.2.2).
# Observation 5 lacks z and is left out. The input data are written too
# (gmm_moments_input.csv, NA for the missing value), seeded, so the test
# reads the same values. Run from this folder: Rscript gmm_moments.R
set.seed(20261217)
n <- 12
x <- round(rnorm(n, 1, 1.2), 3)
z <- round(0.7 * x + rnorm(n, 0, 0.5), 3)
y <- round(1.5 + 0.8 * x + rnorm(n, 0, 0.4), 3)
z[5] <- NA
write.csv(data.frame(y = y, x = x, z = z), "gmm_moments_input.csv", row.names = FALSE, quote = FALSE)
ok <- complete.cases(y, x, z)
out <- NULL
for (b in list(c(0.8, 1.5), c(1, 0), c(-0.5, 2.25))) {
  u <- (y - b[1] * x - b[2])[ok]
  out <- rbind(out, data.frame(b1 = b[1], b2 = b[2], m_z = format(mean(u * z[ok]), digits = 17),
                               m_1 = format(mean(u), digits = 17)))
}
write.csv(out, "gmm_moments.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
