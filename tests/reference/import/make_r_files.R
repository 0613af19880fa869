# Files as R's writers write them, as a product of their options, and what
# R's own readers read back from each (r_readings.txt), for the import's
# exported-files table (tests/data/exported_product_test.cpp). Run from this
# folder: Rscript make_r_files.R (written with R 4.2.2).
#
# The factors: the writer (write.csv, write.csv2, write.table), row names on
# and off, na "NA" and "", quote on and off, sep "," ";" and tab, dec "." and
# "," (write.csv fixes "," and ".", write.csv2 ";" and ","), a missing value
# at none, the first record's last field, its middle, a later record's last
# field, or a whole last column, fileEncoding UTF-8, latin1 and UTF-16LE,
# and names in Latin letters or in CJK ones. The whole product is some 1400
# files: the table holds a covering design instead, every pair of levels of
# any two factors in at least one file (chosen greedily, the same each run),
# and beside it the cells that showed faults (row names beside a missing
# last value, UTF-16LE with CJK names).
#
# Cells that cannot occur: sep "," with dec "," (R writes 1,5 unquoted
# between commas, a file its own reader splits wrongly); CJK names in
# latin1 (the code page has no such letters: R cannot write them).
#
# Beside them, frames whose row names are not the default ones (the
# records' numbers): words, and the numbers of the rows a part of a frame
# keeps, each by write.csv and write.csv2, quoted and not.
#
# Each file is read back as its writer's user reads it: read.csv for
# write.csv, read.csv2 for write.csv2, read.table(header = TRUE) with the
# file's sep, dec and encoding for write.table; na.strings "NA" (R's
# default, which also reads an empty numeric field as NA). A header without
# a name for the row names' column (write.csv's "") is read with the row
# names as such (row.names = 1) where they are the records' numbers, words,
# or numbers in quotes beside numbers without them: the import leaves such
# row names out. Other numbers (a part of a frame written without quotes)
# are read as a column of their own, named "?" here, as the import names a
# column without a name: nothing in the file tells them from a variable
# that has no name.

factors <- list(
  writer = c("write.csv", "write.csv2", "write.table"),
  rownames = c(TRUE, FALSE),
  na = c("NA", ""),
  quote = c(TRUE, FALSE),
  sep = c(",", ";", "\t"),
  dec = c(".", ","),
  missing = c("none", "first_last", "first_middle", "later_last", "last_column"),
  encoding = c("UTF-8", "latin1", "UTF-16LE"),
  names = c("latin", "cjk"))

possible <- function(cell) {
  if (cell$writer == "write.csv" && (cell$sep != "," || cell$dec != ".")) return(FALSE)
  if (cell$writer == "write.csv2" && (cell$sep != ";" || cell$dec != ",")) return(FALSE)
  if (cell$sep == "," && cell$dec == ",") return(FALSE)
  if (cell$encoding == "latin1" && cell$names == "cjk") return(FALSE)
  TRUE
}

grid <- expand.grid(lapply(factors, seq_along), KEEP.OUT.ATTRS = FALSE)
cellOf <- function(row) setNames(lapply(names(factors), function(f) factors[[f]][grid[row, f]]), names(factors))
valid <- which(sapply(seq_len(nrow(grid)), function(r) possible(cellOf(r))))

# Greedy pairwise covering: each step takes the valid cell that covers most
# pairs not yet covered (the first of them on a tie).
pairKeys <- function(levels) {
  keys <- character(0)
  for (a in 1:(length(levels) - 1)) for (b in (a + 1):length(levels))
    keys <- c(keys, paste(a, levels[a], b, levels[b]))
  keys
}
cellPairs <- lapply(valid, function(r) pairKeys(as.integer(grid[r, ])))
uncovered <- unique(unlist(cellPairs))
chosen <- integer(0)
while (length(uncovered) > 0) {
  gain <- sapply(cellPairs, function(p) sum(p %in% uncovered))
  best <- which.max(gain)
  chosen <- c(chosen, valid[best])
  uncovered <- setdiff(uncovered, cellPairs[[best]])
}
cells <- lapply(chosen, cellOf)

# The cells that showed faults.
fault <- function(...) {
  cell <- list(writer = "write.table", rownames = TRUE, na = "", quote = TRUE, sep = ",", dec = ".",
               missing = "first_last", encoding = "UTF-8", names = "latin")
  modifyList(cell, list(...))
}
cells <- c(cells, list(fault(), fault(quote = FALSE), fault(sep = ";", dec = ","), fault(missing = "last_column"),
                       fault(missing = "last_column", quote = FALSE),
                       fault(writer = "write.csv", rownames = FALSE, na = "NA", missing = "none", encoding = "UTF-16LE",
                             names = "cjk"),
                       fault(writer = "write.csv", rownames = FALSE, na = "NA", quote = FALSE, missing = "none",
                             encoding = "UTF-16LE", names = "cjk")))
for (kind in c("words", "part")) for (writer in c("write.csv", "write.csv2")) for (quote in c(TRUE, FALSE))
  cells <- c(cells, list(fault(writer = writer, sep = if (writer == "write.csv") "," else ";",
                               dec = if (writer == "write.csv") "." else ",", quote = quote, missing = "none",
                               rowkind = kind)))

frame <- function(cell) {
  d <- data.frame(a = c(1.5, -2.25, 3, 4.125), b = c(10, 0.5, -7.75, 100), c = c(0.1, 2, 1e-3, 12345.678))
  names(d) <- if (cell$names == "latin") c("Gr\u00f6\u00dfe", "Ma\u00df", "Z\u00e4hler") else
    c("\u4fa1\u683c", "\u6570\u91cf", "\u91cd\u91cf")
  switch(cell$missing,
         first_last = d[1, 3] <- NA,
         first_middle = d[1, 2] <- NA,
         later_last = d[3, 3] <- NA,
         last_column = d[, 3] <- NA)
  kind <- if (is.null(cell$rowkind)) "numbers" else cell$rowkind
  if (kind == "words") row.names(d) <- c("Mazda RX4", "Datsun 710", "Hornet 4 Drive", "Valiant")
  if (kind == "part") row.names(d) <- c("2", "5", "7", "9")
  d
}

# The row names' column without a name read as row names, as the import
# leaves it out.
rowNamesLeftOut <- function(cell) {
  kind <- if (is.null(cell$rowkind)) "numbers" else cell$rowkind
  cell$writer != "write.table" && cell$rownames && (kind != "part" || cell$quote)
}

fileName <- function(i, cell) {
  sepName <- c("," = "comma", ";" = "semicolon", "\t" = "tab")[[cell$sep]]
  sprintf("r%02d_%s_%s_na%s_%s_%s_dec%s_%s_%s_%s.csv", i, sub("write.", "", cell$writer, fixed = TRUE),
          paste0(c(numbers = "", words = "word", part = "part")[[if (is.null(cell$rowkind)) "numbers" else
            cell$rowkind]], if (cell$rownames) "rownames" else "norownames"), if (cell$na == "") "empty" else "NA",
          if (cell$quote) "quoted" else "unquoted", sepName, if (cell$dec == ".") "point" else "comma",
          cell$missing, tolower(gsub("-", "", cell$encoding)), cell$names)
}

number <- function(v) ifelse(is.na(v), "NA", sprintf("%.17g", v))

out <- c()
for (i in seq_along(cells)) {
  cell <- cells[[i]]
  d <- frame(cell)
  name <- fileName(i, cell)
  path <- file.path("files", name)
  switch(cell$writer,
         write.csv = write.csv(d, path, row.names = cell$rownames, na = cell$na, quote = cell$quote,
                               fileEncoding = cell$encoding),
         write.csv2 = write.csv2(d, path, row.names = cell$rownames, na = cell$na, quote = cell$quote,
                                 fileEncoding = cell$encoding),
         write.table = write.table(d, path, row.names = cell$rownames, na = cell$na, quote = cell$quote,
                                   sep = cell$sep, dec = cell$dec, fileEncoding = cell$encoding))
  rowNames <- if (rowNamesLeftOut(cell)) 1 else NULL
  back <- switch(cell$writer,
                 write.csv = read.csv(path, fileEncoding = cell$encoding, check.names = FALSE, row.names = rowNames),
                 write.csv2 = read.csv2(path, fileEncoding = cell$encoding, check.names = FALSE,
                                        row.names = rowNames),
                 write.table = read.table(path, header = TRUE, sep = cell$sep, dec = cell$dec,
                                          fileEncoding = cell$encoding, check.names = FALSE))
  # The row names' column without a name, read as a column of its own.
  names(back)[names(back) == "" | names(back) == "X"] <- "?"
  sepName <- c("," = "comma", ";" = "semicolon", "\t" = "tab")[[cell$sep]]
  # A file that writes "NA" for a missing value holds a text among the
  # numbers, which the import refuses, naming it.
  holds <- if (cell$na == "NA" && cell$missing != "none") "na_marks" else "values"
  out <- c(out, paste("file", name, cell$encoding, sepName, holds, sep = "\t"),
           paste(c("names", names(back)), collapse = "\t"))
  for (t in seq_len(nrow(back)))
    out <- c(out, paste(c("row", number(as.numeric(unlist(back[t, ])))), collapse = "\t"))
}
con <- file("r_readings.txt", encoding = "UTF-8")
writeLines(c("# What R's readers read back from each file (make_r_files.R, R 4.2.2).", out), con)
close(con)
cat(length(cells), "files\n")
