# Writes the starter data sets that come from R's datasets package as text
# files beside this script (the format make_starter_database reads). Run
# from this folder: Rscript series_from_r.R  (written with R 4.2.2).
write_set <- function(file, source, comment, type, x, names) {
  lines <- c(paste("#", source))
  if (is.ts(x)) {
    st <- start(x)
    lines <- c(lines, paste("Type", type), paste("First", st[1], if (length(st) > 1 && frequency(x) > 1) st[2] else 0),
               paste("Periods", frequency(x)))
    m <- matrix(as.numeric(x), ncol = 1)
  } else {
    lines <- c(lines, "Type 0", "First 1 0", "Periods 1")
    m <- as.matrix(x)
  }
  missing <- if (any(is.na(m))) -99999.99 else 0
  m[is.na(m)] <- missing
  lines <- c(lines, paste("Missing", format(missing, nsmall = 2)), paste("Comment", comment),
             paste("Variables", ncol(m)), names, "Values")
  rows <- apply(m, 1, function(r) paste(sprintf("%.15g", r), collapse = " "))
  writeLines(c(lines, rows), file, useBytes = TRUE)
}
write_set("nile.txt", "R datasets package, Nile.",
          "Annual flow of the river Nile at Aswan, 1871-1970, in 10^8 cubic metres.", 1, Nile, "Nile flow at Aswan")
write_set("lakehuron.txt", "R datasets package, LakeHuron; levels measured by the US Army Corps of Engineers.",
          "Annual level of Lake Huron in July, 1875-1972, in feet reduced by 570.", 1, LakeHuron, "Lake Huron level")
write_set("ukgas.txt", "R datasets package, UKgas.",
          "Quarterly UK gas consumption, 1960Q1-1986Q4, in millions of therms.", 2, UKgas, "UK gas consumption")
write_set("johnsonjohnson.txt", "R datasets package, JohnsonJohnson.",
          "Quarterly earnings per Johnson and Johnson share, 1960Q1-1980Q4, in dollars.", 2, JohnsonJohnson, "JJ earnings per share")
write_set("austres.txt", "R datasets package, austres; Australian Bureau of Statistics.",
          "Quarterly number of Australian residents, 1971Q2-1993Q2, in thousands.", 2, austres, "Australian residents")
write_set("airpassengers.txt", "R datasets package, AirPassengers.",
          "Monthly totals of international airline passengers, 1949-1960, in thousands.", 3, AirPassengers, "Airline passengers")
write_set("co2.txt", "R datasets package, co2: Keeling and Whorf, Scripps Institution of Oceanography; Mauna Loa Observatory.",
          "Monthly atmospheric concentration of CO2 at Mauna Loa, 1959-1997, in parts per million.", 3, co2, "CO2 at Mauna Loa")
write_set("usaccdeaths.txt", "R datasets package, USAccDeaths; National Safety Council.",
          "Monthly accidental deaths in the USA, 1973-1978.", 3, USAccDeaths, "US accidental deaths")
write_set("women.txt", "R datasets package, women: The World Almanac and Book of Facts, 1975.",
          "Average heights (inches) and weights (pounds) of American women aged 30-39.", 0, women, c("Height of women", "Weight of women"))
write_set("cars.txt", "R datasets package, cars.",
          "Speed (mph) and stopping distance (ft) of cars in the 1920s.", 0, cars, c("Car speed", "Stopping distance"))
