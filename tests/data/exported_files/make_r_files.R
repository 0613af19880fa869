# Files as R's write.table writes them with its defaults, for the import
# tests beside this script. Run from this folder: Rscript make_r_files.R
# (written with R 4.2.2; write.table's output has not changed in years).
df <- data.frame(x = c(1.5, -2.25, 3, 4.125), y = 1:4)

# Row names (1, 2, ...) before every record, none in the header.
write.table(df, "r_row_names_comma.csv", sep = ",")
# The same on a desktop with a decimal comma.
write.table(df, "r_row_names_semicolon.csv", sep = ";", dec = ",")
# Row names that are words.
named <- data.frame(mpg = c(21, 22.8, 18.7), cyl = c(6, 4, 8), row.names = c("Mazda RX4", "Datsun 710", "Hornet \"Sportabout\""))
write.table(named, "r_text_row_names.csv", sep = ",")
# The default separator: a blank.
write.table(df, "r_blank_separated.txt")
# A quote inside a name, escaped with a backslash (qmethod = "escape").
quoted <- data.frame(a = c(1, 3), y = c(2, 4))
names(quoted) <- c("Size \"big\"", "y")
write.table(quoted, "r_escaped_quote.csv", sep = ",", row.names = FALSE)
# data.table's fwrite writes 15 significant digits: the largest double is
# rounded up beyond the range of doubles (written with data.table 1.14.8).
data.table::fwrite(data.frame(x = c(1.5, .Machine$double.xmax), y = 1:2), "fwrite_largest_double.csv")
