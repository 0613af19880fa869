# Reference values for the description of a dependent variable: usable
# values (missing ones dropped), minimum, maximum and mean, written with 17
# significant digits (base R only; made with R 4.2.2). The input is written
# too, to selection_ystats_input.csv (one value a line, NA for a missing
# value), so the tests read the same values instead of typing them again.
# Run from this folder: Rscript selection_ystats.R
x <- c(0.1, 2.7, NA, 3.14159, -0.5, 10.25, NA, 7.125)
write.csv(data.frame(y = x), "selection_ystats_input.csv", row.names = FALSE, quote = FALSE)
v <- x[!is.na(x)]
out <- data.frame(n = length(v), minimum = min(v), maximum = max(v), mean = mean(v))
write.csv(format(out, digits = 17), "selection_ystats.csv", row.names = FALSE, quote = FALSE)
cat("R", R.version$major, ".", R.version$minor, "\n", sep = "")
