#pragma once
// The Danish money-demand data the cointegration programs are run on
// (quarterly, 1974.1-1987.3; real money, real income and the bond rate, as
// LRM, LRY, IBO), read from the file kept with the reference values.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <string>

#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"

namespace tav::test {

// The three series, a column each.
inline Eigen::MatrixXd DanishMoneySeries() {
  const auto rows = ReferenceNumberRows("johansen", "johansen_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (size_t j = 0; j < 3; ++j) x(static_cast<Eigen::Index>(t), static_cast<Eigen::Index>(j)) = rows[t][j];
  return x;
}

inline ::testing::AssertionResult WriteDanishMoneyDataSet(const std::string& folder) {
  return WriteSeriesDataSet(folder, DanishMoneySeries(), 2, 1974, 4, {"LRM", "LRY", "IBO"}, "Danish money demand");
}

}  // namespace tav::test
