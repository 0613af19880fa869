# Reference values for the numerical kernels of the nonlinear model language,
# from base R (made with R 4.2.2): the normal c.d.f. (pnorm), the normal
# integrals (integrate() of pnorm(a + b z) dnorm(z) over the whole line and
# the two half lines), the four special integrals (integrate() of their
# integrands, the exact values the midpoint grid approximates) and the
# fixed point z^a = b z + c (uniroot()). Values written with 17 significant
# digits as rows name,x1,...,x6,value (unused arguments 0).
# Run from this folder: Rscript kernels.R
rows <- list()
add <- function(name, args, value) {
  args <- c(args, rep(0, 6 - length(args)))
  rows[[length(rows) + 1]] <<- c(name, format(c(args, value), digits = 17))
}
tight <- function(f, lo, hi) integrate(f, lo, hi, rel.tol = 1e-13, abs.tol = 0, subdivisions = 1000L)$value

for (x in c(-37, -9, -7, -5, -4.999, -1.5, -0.3, 0.25, 1, 3.2, 5, 6.5)) add("pnorm", x, pnorm(x))

for (ab in list(c(0.5, 0.5), c(1, -0.9), c(-0.7, 1), c(0.3, 2.5), c(2, -4), c(-1.2, 10), c(0, 3))) {
  a <- ab[1]; b <- ab[2]
  g <- function(z) pnorm(a + b * z) * dnorm(z)
  add("NormalIntegral", ab, tight(g, -Inf, Inf))
}
for (abc in list(c(1, 0.5, 0.2), c(-0.4, 0.8, -1), c(0.3, 2.5, 0.7), c(1.5, -3, 0), c(-2, 6, 0.4), c(0.2, -1, -2.5), c(0, 1.7, 0))) {
  a <- abc[1]; b <- abc[2]; c <- abc[3]
  g <- function(z) pnorm(a + b * z) * dnorm(z)
  add("NormalIntegralUp", abc, tight(g, c, Inf))
  add("NormalIntegralDown", abc, tight(g, -Inf, c))
}

for (p in list(c(0.1, 0.9, 2, 1.5), c(0, 1, 0.7, 0.5), c(0.2, 0.6, -1, 2))) {
  f <- function(x) exp(-p[3] * log(1 / x)^p[4])
  add("ExpLogPowerIntegral", p, tight(f, p[1], p[2]))
}
for (p in list(c(0.1, 0.9, 0.5, 0.3, 1.2, 0.8), c(0.05, 0.7, 1, -0.5, 2, 1.5))) {
  f <- function(x) { L <- log(1 / x); exp(-p[3] * exp(p[4] * L^p[5]) * L^p[6]) }
  add("ExpExpLogPowerIntegral", p, tight(f, p[1], p[2]))
}
for (p in list(c(2, 1, 0.5, 0.5, 3, 2), c(1.5, 0.2, -0.05, 0, 2, 0.5))) {
  f <- function(x) p[1] * (p[2] + x + p[3] * (p[5]^p[6] - x^p[6]))^(-p[1] - 1)
  add("ParetoTypeIntegral", p, tight(f, p[4], p[5]))
}
for (p in list(c(2, 0.5, 1, 0.3, 1.5), c(1.2, 2, 0.5, 1, 0.7))) {
  f <- function(x) p[1] * (1 + x + p[4] * p[2] * (x + p[3])^p[5] + (1 - p[4]) * p[2] * x^p[5])^(-p[1] - 1)
  add("IntegralUpward", p, tight(f, 0, Inf))
}

for (abc in list(c(2, 1, 2), c(2, -1, 2), c(0.5, 1, -0.25), c(3, 2.5, 7), c(0.3, -2, 5), c(1.7, 0.4, 1e6))) {
  a <- abc[1]; b <- abc[2]; c <- abc[3]
  f <- function(z) z^a - b * z - c
  # A bracket in which the root lies, found by widening.
  hi <- 1; while (f(hi) * f(1e-12) > 0) hi <- hi * 2
  add("FixedPoint", abc, uniroot(f, c(1e-12, hi), tol = 1e-15, maxiter = 2000)$root)
}

out <- do.call(rbind, rows)
colnames(out) <- c("name", "x1", "x2", "x3", "x4", "x5", "x6", "value")
write.csv(out, "kernels.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
