#pragma once
// Tables of critical values and of the standard normal distribution
// function, as the distributions program shows them: every cell is the
// routine of its distribution (critical_values.h, f_distribution.h,
// distributions.h), so a table agrees with the single values cell by cell.
//
// A table of many F critical values takes a while (a table of 100 x 100
// some tens of thousands of tail evaluations), so the table routines take a
// cancel flag, read between cells; a cancelled table says so and holds the
// cells made before.
#include <Eigen/Core>
#include <atomic>
#include <span>
#include <vector>

#include "num/distributions/distributions.h"

namespace tav {

// The largest table of critical values: 100 degrees of freedom (rows) and
// 100 levels; beyond that a table is refused (InvalidInput), not cut.
inline constexpr int kMaxCriticalTableRows = 100;
inline constexpr int kMaxCriticalTableLevels = 100;

struct [[nodiscard]] CriticalTable {
  Eigen::MatrixXd values;  // row i, column j: the critical value of the i-th row's degrees at the j-th level
  NumericStatus status = NumericStatus::InvalidInput;  // the worst status of a cell
  bool cancelled = false;
};

// Rows m = 1 to k, one column a level (in percent, each in (0, 100)):
// ChiSquareCritical(m, level) and TCritical(m, level).
CriticalTable ChiSquareCriticalTable(int k, std::span<const double> levels, const std::atomic<bool>* cancel = nullptr);
CriticalTable TCriticalTable(int k, std::span<const double> levels, const std::atomic<bool>* cancel = nullptr);
// One row an m, one column a k: FCritical(k, m, level). At most 100 m
// values; the k values are not bounded.
CriticalTable FCriticalTable(std::span<const int> ks, std::span<const int> ms, double level,
                             const std::atomic<bool>* cancel = nullptr);

// from, from + step, ... up to to (none when from > to or step < 1).
std::vector<int> TableSteps(int from, int step, int to);

// The options of a table of F critical values: the lower bounds and steps
// of k and m.
struct FTableOptions {
  int k0 = 1, m0 = 1, sk = 1, sm = 1;
  bool operator==(const FTableOptions&) const = default;
};
// The options made consistent with k and m, in this order: a lower bound
// of 1 or less, or not below its upper bound, becomes 1; so does a step of
// 1 or less or not below its upper bound; then a step longer than its
// range (k - k0 + 1, m - m0 + 1) becomes 1.
FTableOptions NormalizeFTableOptions(int k, int m, FTableOptions options);

// The normal table runs from 0 in steps of 0.01, one row a tenth: its last
// row for a maximal argument z > 0, which the table's end is snapped to
// (the whole row of z is shown, and a z below 0.09 still gives the first
// row). Beyond 3276.7 (32768 rows) a table is refused: -1, as for z <= 0.
inline constexpr double kNormalTableLimit = 3276.8;
// z snapped to the last entry of its row: trunc(10 z - 0.9) / 10 + 0.09.
double SnapNormalTableMaximum(double z);
// The last row index r of the table that ends at a snapped z (r / 10 +
// 0.09), or -1 when z is not above 0 or not below the limit.
int NormalTableLastRow(double z);
// Rows 0 to lastRow, columns 0 to 9: NormalCDF(0.1 i + 0.01 j).
Eigen::MatrixXd NormalTableValues(int lastRow);

}  // namespace tav
