/*
 * Lays the months on a grid of whole calendar years, forms a quarter from each three, and trims
 * the quarters at either end in which every variable is missing. Grid months outside the data read
 * as the missing code, so one test covers them and real gaps alike. Empty quarters between filled
 * ones stay, which keeps the rows consecutive in time.
 */
#include "num/editing/quarterly_conversion.h"

namespace tav {

QuarterlySeries ConvertToQuarters(const MonthlySeries& monthly, QuarterRule rule) {
  QuarterlySeries out;
  if (monthly.firstMonth < 1 || monthly.firstMonth > 12) {
    out.status = NumericStatus::InvalidInput;
    return out;
  }
  const Eigen::Index n = monthly.values.rows(), k = monthly.values.cols();
  const double r = monthly.missing;
  // Months counted from January of the first year; observation t (from 0)
  // is month firstMonth - 1 + t.
  const Eigen::Index offset = monthly.firstMonth - 1;
  // firstMonth = 11 with n = 3 gives (10 + 3 - 1) / 12 + 1 = 2 years.
  const Eigen::Index years = n == 0 ? 1 : (offset + n - 1) / 12 + 1;
  const auto month = [&](Eigen::Index m, Eigen::Index i) {
    const Eigen::Index t = m - offset;
    return t < 0 || t >= n ? r : monthly.values(t, i);
  };
  Eigen::MatrixXd all(4 * years, k);
  Eigen::VectorXd labels(4 * years);
  Eigen::Index first = -1, last = -1;
  for (Eigen::Index s = 0; s < 4 * years; ++s) {
    const Eigen::Index q = s % 4 + 1;
    const Eigen::Index year = monthly.firstYear + s / 4;
    labels(s) = static_cast<double>(year) + static_cast<double>(q) / 10.0;
    const Eigen::Index m1 = 3 * s;  // the quarter's first month
    for (Eigen::Index i = 0; i < k; ++i) {
      double v = r;
      if (rule == QuarterRule::Mean || rule == QuarterRule::Sum) {
        const double a = month(m1, i), b = month(m1 + 1, i), c = month(m1 + 2, i);
        // One missing month makes the whole quarter missing, for a sum as well as a mean.
        if (a != r && b != r && c != r) v = rule == QuarterRule::Mean ? ((a + b) + c) / 3.0 : (a + b) + c;
      } else {
        // The distance of the rule from FirstMonth is the month's place in the quarter, so the
        // enumerators from there on must stay consecutive.
        v = month(m1 + static_cast<Eigen::Index>(rule) - static_cast<Eigen::Index>(QuarterRule::FirstMonth), i);
      }
      all(s, i) = v;
      // One variable with a value is enough to keep the quarter for all of them.
      if (v != r) {
        if (first < 0) first = s;
        last = s;
      }
    }
  }
  if (first < 0) {
    out.labels.resize(0);
    out.values.resize(0, k);
    return out;
  }
  out.labels = labels.segment(first, last - first + 1);
  out.values = all.middleRows(first, last - first + 1);
  return out;
}

}  // namespace tav
