# Reference values for the scatter diagram's least-squares line (base R only;
# made with R 4.2.2, the version is printed): lm(y ~ x) on 25 points, and
# the bounds of the axes. The input is written to scatter_line_input.csv.
# Run from this folder: Rscript scatter_line.R
cat(R.version.string, "\n")
set.seed(20261220)
x <- round(runif(25, 2, 40), 4)
y <- round(120 - 1.7 * x + rnorm(25, 0, 6), 4)
write.csv(format(data.frame(x = x, y = y), digits = 17), "scatter_line_input.csv", row.names = FALSE, quote = FALSE)
f <- coef(lm(y ~ x))
ends <- f[1] + f[2] * range(x)
g <- function(v) sprintf("%.17g", v)
writeLines(c("a,b,xlow,xhigh,ylow,yhigh",
             paste(g(f[1]), g(f[2]), g(min(x)), g(max(x)), g(min(y, ends)), g(max(y, ends)), sep = ",")),
           "scatter_line.csv")
