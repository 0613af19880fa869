#pragma once
// The Danish money-demand series (quarterly, 1974.1-1987.3: log real money,
// log real income and the bond rate, in that order), the real data the
// cointegration and co-trending tests are checked on, as kept with the
// reference values.
#include <Eigen/Core>

#include "tests/support/reference_tables.h"

namespace tav::test {

// T x 3, a column a series.
inline Eigen::MatrixXd DanishMoneySeries() {
  const auto rows = ReferenceNumberRows("johansen", "johansen_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (size_t j = 0; j < 3; ++j) x(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(j)) = rows[t][j];
  return x;
}

}  // namespace tav::test
