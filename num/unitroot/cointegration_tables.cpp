/*
 * Keeps the critical values in static tables and answers lookups by key. Each lookup checks its
 * key or searches for it before reading a number, and a key without an entry ends in
 * MissingCriticalValue, which returns value 0 with a message. Levels pass through
 * CointegrationLevelIndex, so the enumerators' own numbers do not serve as array positions.
 */
#include "num/unitroot/cointegration_tables.h"

#include <array>
#include <string>

namespace tav {
namespace {

// One row of a restriction table. The type must be declared before the included tables, whose
// arrays hold it, and the order of values must follow CointegrationLevelIndex.
struct RestrictionCell {
  int n, r, s;
  std::array<double, 3> values;  // 20, 10, 5 %
};

#include "num/unitroot/lambda_min_critical.inc"
#include "num/unitroot/restriction_critical.inc"

// Breitung's values for n = 500 by q = 1..8: no drift, then drift.
constexpr double kBreitungTen[8][2] = {{67.89, 222.4}, {261.0, 596.2}, {627.8, 1158}, {1200, 1972},
                                       {2025, 3107},   {3177, 4572},   {4650, 6484},  {6565, 8830}};
constexpr double kBreitungFive[8][2] = {{95.6, 281.1}, {329.9, 713.3}, {741.1, 1330}, {1360, 2184},
                                        {2255, 3429},  {3460, 4954},   {5049, 6984},  {7061, 9388}};

// An enum can hold a cast integer that is no enumerator; such a level gives -1, which callers must
// test before indexing.
int CointegrationLevelIndex(CointegrationLevel level) {
  switch (level) {
    case CointegrationLevel::Twenty:
      return 0;
    case CointegrationLevel::Ten:
      return 1;
    case CointegrationLevel::Five:
      return 2;
  }
  return -1;
}

CriticalLookup MissingCriticalValue(const std::string& table, const std::string& key) {
  return {0, "Internal error: the " + table + " critical values have no entry for " + key + "."};
}

CriticalLookup RestrictionCellLookup(const RestrictionCell* cells, size_t count, const char* table, int n, int r, int s,
                                     CointegrationLevel level) {
  const int index = CointegrationLevelIndex(level);
  // A linear search in which the first matching row wins. A level index of -1 skips the loop, so
  // an unknown level is reported like a missing row.
  for (size_t i = 0; i < count && index >= 0; ++i) {
    const RestrictionCell& cell = cells[i];
    if (cell.n == n && cell.r == r && cell.s == s) return {cell.values[static_cast<size_t>(index)], {}};
  }
  return MissingCriticalValue(table, "n = " + std::to_string(n) + ", r = " + std::to_string(r) +
                                         ", s = " + std::to_string(s) + " at level code " +
                                         std::to_string(static_cast<int>(level)));
}

}  // namespace

int LevelPercent(CointegrationLevel level) {
  static constexpr int kPercent[] = {20, 10, 5};
  const int index = CointegrationLevelIndex(level);
  return index < 0 ? 0 : kPercent[index];
}

CriticalLookup LambdaMinCritical(int n, int r0, CointegrationLevel level) {
  const int index = CointegrationLevelIndex(level);
  // The checks come before the table access, since r0 and n - 1 are used as raw indices; r0 >= n
  // is refused because it has no meaning as a rank among n series.
  if (index < 0 || n < 1 || n > 10 || r0 < 0 || r0 >= n)
    return MissingCriticalValue("lambda-min", "n = " + std::to_string(n) + ", r0 = " + std::to_string(r0) +
                                                  " at level code " + std::to_string(static_cast<int>(level)));
  return {kLambdaMinTable[index][r0][n - 1], {}};
}

CriticalLookup RestrictionLambdaMaxCritical(int n, int r, int s, CointegrationLevel level) {
  return RestrictionCellLookup(kRestrictionLambdaMaxCells, std::size(kRestrictionLambdaMaxCells),
                               "lambda-max restriction", n, r, s, level);
}

CriticalLookup RestrictionTraceCritical(int n, int r, int s, CointegrationLevel level) {
  return RestrictionCellLookup(kRestrictionTraceCells, std::size(kRestrictionTraceCells), "trace restriction", n, r, s,
                               level);
}

CriticalLookup BreitungCointegrationCritical(int q, bool drift, int percent) {
  if (q < 1 || q > 8 || (percent != 10 && percent != 5))
    return MissingCriticalValue("Breitung", "q = " + std::to_string(q) + " at " + std::to_string(percent) + " %" +
                                                (drift ? " with drift" : " without drift"));
  // Rows run from q = 1 and column 1 is the drift case: q = 2 with drift at 5 % reads
  // kBreitungFive[1][1] = 713.3.
  const auto& table = percent == 10 ? kBreitungTen : kBreitungFive;
  return {table[q - 1][drift ? 1 : 0], {}};
}

}  // namespace tav
