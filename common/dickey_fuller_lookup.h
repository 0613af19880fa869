#pragma once
// The suite's lookups in TAVOLIN.DB3, the shipped table of Dickey-Fuller
// quantiles, with the message for a table that is not installed or is
// damaged: the distributions program and the unit-root tests give the same
// values and say the same when they cannot.
#include <filesystem>
#include <string>

namespace tav {

// A value from TAVOLIN.DB3 of the main folder, or the message that says
// why there is none (the table not installed, or damaged) and its title.
struct DickeyFullerLookup {
  bool ok = false;
  double value = 0;
  // A critical value as the table stores it, before the rounding to two
  // decimals the tests decide with.
  double stored = 0;
  // A critical value's Monte Carlo standard error (NaN where the records
  // beside it are not there); a distribution function's value to the
  // table's resolution, the share of its records at or below x.
  double error = 0, share = 0;
  std::string message, title;
};
// The left-sided critical value of case 1 to 6 at the level (percent):
// the quantile of order level/100 in two decimals, with its error.
DickeyFullerLookup DickeyFullerCriticalFromTable(const std::filesystem::path& mainFolder, double level, int dfCase);
// The distribution function of case 1 to 6 at x: value a multiple of 0.01,
// share of 0.0001.
DickeyFullerLookup DickeyFullerCDFFromTable(const std::filesystem::path& mainFolder, double x, int dfCase);

}  // namespace tav
