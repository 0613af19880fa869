/*
 * Scans each column upwards from its last row for the missing code, steps a signed period count
 * between two limits, and copies the values into a matrix resized at its end.
 */
#include "num/editing/future_periods.h"

#include <algorithm>

namespace tav {

TrailingMissing CountTrailingMissing(const Eigen::Ref<const Eigen::MatrixXd>& values, double missingCode,
                                     bool hasCode) {
  const auto n = static_cast<int>(values.rows());
  TrailingMissing out;
  out.common = n;
  for (Eigen::Index j = 0; j < values.cols(); ++j) {
    int trailing = 0;
    if (hasCode)
      while (trailing < n && values(n - 1 - trailing, j) == missingCode) ++trailing;
    out.perVariable.push_back(trailing);
    out.common = std::min(out.common, trailing);
  }
  return out;
}

bool FuturePeriods::Up() {
  // With n = 32760 and p = 7 the total is already 32767, so the next step is refused.
  if (n + p + 1 > kMostObservations) return false;
  ++p;
  return true;
}

void FuturePeriods::Down() { p = std::max(p - 1, -removable); }

Eigen::MatrixXd WithFuturePeriods(const Eigen::Ref<const Eigen::MatrixXd>& values, int p, double code) {
  const Eigen::Index n = values.rows();
  const Eigen::Index rows = std::max<Eigen::Index>(n + p, 0);
  // Filled with code first, so that only the kept rows need copying: n = 5 with p = 2 copies 5 of
  // 7 rows, with p = -2 the first 3 of 3.
  Eigen::MatrixXd out = Eigen::MatrixXd::Constant(rows, values.cols(), code);
  const Eigen::Index kept = std::min(n, rows);
  out.topRows(kept) = values.topRows(kept);
  return out;
}

}  // namespace tav
