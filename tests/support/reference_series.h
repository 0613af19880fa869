#pragma once
// Series kept with the reference values, a column a series, as the tests of
// the multivariate time-series programs read them: the Danish money-demand
// series, statsmodels' macro data set and the interest-rate pairs
// (tests/reference/johansen/).
#include <Eigen/Core>
#include <string>

#include "tests/support/reference_tables.h"

namespace tav::test {

// Columns first .. first + count - 1 of a reference file's rows, T x count.
inline Eigen::MatrixXd ReferenceSeriesColumns(const std::string& family, const std::string& name, int first,
                                              int count) {
  const auto rows = ReferenceNumberRows(family, name);
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), count);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < count; ++j) x(static_cast<Eigen::Index>(t), j) = rows[t].at(static_cast<size_t>(first + j));
  return x;
}

// Quarterly, 1974.1-1987.3: log real money, log real income and the bond rate.
inline Eigen::MatrixXd DanishMoneySeries() { return ReferenceSeriesColumns("johansen", "johansen_input.csv", 0, 3); }

// Quarterly, 1959.1-2009.3: real GDP (billions), M1 and the T-bill rate (%).
inline Eigen::MatrixXd MacroSeries() { return ReferenceSeriesColumns("johansen", "units_input.csv", 0, 3); }

// Two quarterly interest rates (the shorter first) over 124 quarters:
// apart (two random walks), together (cointegrated), stationary.
enum class RatePair { Apart, Together, Stationary };
inline Eigen::MatrixXd RatePairSeries(RatePair pair) {
  return ReferenceSeriesColumns("johansen", "rates_input.csv", 2 * static_cast<int>(pair), 2);
}

}  // namespace tav::test
