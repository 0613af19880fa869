#pragma once
// The Danish money-demand data the cointegration programs are run on
// (quarterly, 1974.1-1987.3; real money, real income and the bond rate, as
// LRM, LRY, IBO), read from the file kept with the reference values, and the
// writing of such series as the data set of a folder.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/support/reference_tables.h"

namespace tav::test {

// x as the data set of folder, its series named names, starting at
// firstYear.1 with periodsPerYear periods (dataType 1 annual, 2 quarterly).
inline ::testing::AssertionResult WriteSeriesDataSet(const std::string& folder, const Eigen::MatrixXd& x, int dataType,
                                                     int firstYear, int periodsPerYear,
                                                     const std::vector<std::string>& names,
                                                     const std::string& comment) {
  DataSetHeader h;
  h.dataType = static_cast<int16_t>(dataType);
  h.firstYear = static_cast<int16_t>(firstYear);
  h.firstPeriod = 1;
  h.periodsPerYear = static_cast<int16_t>(periodsPerYear);
  h.n = static_cast<int16_t>(x.rows());
  h.k = static_cast<int16_t>(x.cols());
  h.missingCode = -99999.99;
  if (!WriteDataMatrix(folder + "/INPUT1.RAN", h, x)) return ::testing::AssertionFailure() << "INPUT1.RAN";
  if (!WriteVariableNames(folder + "/INPUT2.RAN", names, comment)) return ::testing::AssertionFailure() << "INPUT2.RAN";
  return ::testing::AssertionSuccess();
}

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
