/*
 * Maps a case to its table column and a level to its record, rounds a stored quantile to two
 * decimals, and turns a count of passed records into a probability. The caller does the table
 * reading and hands in a stored value or a whole column.
 */
#include "num/distributions/dickey_fuller.h"

#include <cmath>

namespace tav {

int DickeyFullerColumn(int dfCase) {
  if (dfCase < 1 || dfCase > 6) return 0;
  // Case 2 gives column 5 and case 5 gives column 2.
  return dfCase <= 3 ? dfCase + 3 : dfCase - 3;
}

std::string DickeyFullerCaseName(int dfCase) {
  if (dfCase < 1 || dfCase > 6) return {};
  return dfCase <= 3 ? "tau " + std::to_string(dfCase) : "rho " + std::to_string(dfCase - 3);
}

int DickeyFullerRecordForLevel(double level) {
  if (!(level > 0 && level < 100)) return 0;
  // nearbyint rounds half to even in the default rounding mode.
  const double r = std::nearbyint(100 * level);
  if (r <= 1) return 1;
  if (r >= kDickeyFullerRecords) return kDickeyFullerRecords;
  return static_cast<int>(r);
}

DistributionValue DickeyFullerQuantileInHundredths(float stored) {
  const double hundredths = std::nearbyint(100 * static_cast<double>(stored));
  // The negated comparison refuses a NaN as well.
  if (!(std::fabs(hundredths) <= 32767)) return {};
  return {static_cast<double>(static_cast<float>(hundredths / 100)), NumericStatus::Success, 0};
}

DistributionValue DickeyFullerCDFFromColumn(double x, std::span<const float> column) {
  if (column.size() != static_cast<size_t>(kDickeyFullerRecords) || std::isnan(x)) return {};
  const float at = static_cast<float>(x);
  int passed = 0;
  while (passed < kDickeyFullerRecords && column[static_cast<size_t>(passed)] <= at) ++passed;
  // With 257 records passed, 2.57 rounds to 3 and the result is 0.03.
  return {std::nearbyint(passed / 100.0) / 100, NumericStatus::Success, passed};
}

}  // namespace tav
