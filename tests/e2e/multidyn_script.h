#pragma once
// MULTIDYN's way to its estimate under a script, for the runs of MULTIDYN
// in a suite folder and on a real X server: quarterly US growth rates of
// output, consumption and investment (g, c, i) as the data set, and the
// script lines from the selection of the series up to the tests.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"

namespace tav::test {

// The growth rates as the data set of the data folder, from 1950.2.
inline ::testing::AssertionResult WriteGrowthRates(const std::string& dataFolder) {
  const auto rows = ReferenceNumberRows("var", "var_estimation_input.csv");
  Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < 3; ++j) x(static_cast<Eigen::Index>(t), j) = rows[t][j];
  DataSetHeader h;
  h.dataType = 2;
  h.firstYear = 1950;
  h.firstPeriod = 2;
  h.periodsPerYear = 4;
  h.n = static_cast<int16_t>(x.rows());
  h.k = 3;
  h.missingCode = -99999.99;
  if (!WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x)) return ::testing::AssertionFailure() << "INPUT1.RAN";
  if (!WriteVariableNames(dataFolder + "/INPUT2.RAN", {"g", "c", "i"}, "US growth rates"))
    return ::testing::AssertionFailure() << "INPUT2.RAN";
  return ::testing::AssertionSuccess();
}

// The three series, the whole sample, up to the choice of the order.
inline std::vector<std::string> UpToOrder() {
  return {"form SelVar1",
          "mouse-dblclick List2 0",
          "mouse-dblclick List2 1",
          "mouse-dblclick List2 2",
          "mouse-click Command1",
          "form SELOBS",
          "mouse-click SubsetNo",
          "mouse-click Continue",
          "form SelvarYInfo",
          "equals List1 i",
          "shot /tmp/tavolin-multidyn-yinfo.png",
          "mouse-click Command1",
          "form VARDetermin",
          "equals Text1 Dependent variables:",
          "equals Text1 Y(3) = i",
          "equals Text1 Characteristics:",
          "equals Text1 z(t,3) = i",
          "equals Text1 d(t)=",
          "equals Text1 1",
          "mouse-click Command5",
          "form VAR2"};
}

// From the choice of the order (VAR2) on: the estimate by least squares
// and, if asked, the maximum likelihood step, up to the tests.
inline std::vector<std::string> FromOrderToTheTests(bool maximumLikelihood) {
  std::vector<std::string> s = {"mouse-click Command2", "mouse-click Command5", "mouse-click Command4", "form VAR3",
                                "mouse-click Command1", "form VARSUR",          "mouse-click Command3"};
  if (maximumLikelihood) s.emplace_back("mouse-click Command5");
  s.insert(s.end(), {"enabled Command1 1", "mouse-click Command1", "form VWaldT2"});
  return s;
}

// The estimate by least squares and the maximum likelihood step, up to the tests.
inline std::vector<std::string> ToTheTests() { return Join(UpToOrder(), FromOrderToTheTests(true)); }

}  // namespace tav::test
