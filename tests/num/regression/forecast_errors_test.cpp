// Forecast standard errors and the out-of-sample R-square against R's
// predict.lm (tests/reference/regression/forecast_errors.R).
#include "num/regression/forecast_errors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using Rows = std::vector<std::vector<double>>;

Rows ReadCsv(const std::string& name) {
  std::istringstream csv(test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/regression/" + name));
  Rows rows;
  std::string line;
  std::getline(csv, line);  // header
  while (std::getline(csv, line)) {
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

TEST(ForecastErrors, MatchPredictLmOnHeldOutObservations) {
  const Rows input = ReadCsv("forecast_errors_input.csv");
  const Rows vRows = ReadCsv("forecast_errors_v.csv");
  const Rows scalars = ReadCsv("forecast_errors_scalars.csv");
  const Rows expected = ReadCsv("forecast_errors.csv");
  ASSERT_EQ(input.size(), 60u);
  ASSERT_EQ(expected.size(), 12u);
  const int n = static_cast<int>(scalars[0][0]);
  const double ssr = scalars[0][1];

  Eigen::MatrixXd V(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) V(i, j) = vRows[i][j];
  Eigen::MatrixXd D(12, 3);
  std::vector<double> y, f;
  for (int t = 0; t < 12; ++t) {
    const auto& row = input[48 + t];
    D.row(t) << 1.0, row[1], row[2];
    y.push_back(row[0]);
    f.push_back(expected[t][0]);
  }

  const ForecastErrorsResult r = ForecastStandardErrors(D, V, n, ssr);
  ASSERT_EQ(r.status, NumericStatus::Success);
  // The inputs are printed to 15 digits by R; the arithmetic adds a few ulps.
  for (int t = 0; t < 12; ++t) EXPECT_CLOSE(r.standardErrors(t), expected[t][1], test::Rel(1e-12)) << "row " << t;

  const OutOfSampleFit fit = OutOfSampleRSquare(y, f);
  ASSERT_EQ(fit.status, NumericStatus::Success);
  EXPECT_EQ(fit.m, 12);
  EXPECT_CLOSE(fit.rSquare, scalars[0][2], test::Rel(1e-11));
}

TEST(ForecastErrors, RefuseWhatHasNoScale) {
  const Eigen::MatrixXd V = Eigen::MatrixXd::Identity(2, 2);
  const Eigen::MatrixXd D = Eigen::MatrixXd::Ones(3, 2);
  struct Case {
    int n;
    double ssr;
    NumericStatus status;
  };
  for (const Case& c : {Case{2, 1.0, NumericStatus::InvalidInput},   // n - k = 0
                        Case{10, 0.0, NumericStatus::InvalidInput},  // a perfect fit
                        Case{10, 4.0, NumericStatus::Success}}) {
    EXPECT_EQ(ForecastStandardErrors(D, V, c.n, c.ssr).status, c.status) << c.n << " " << c.ssr;
  }
  // s2 = 4 / 8; the response variance d'(V/n)d = 2 / 10.
  const ForecastErrorsResult r = ForecastStandardErrors(D, V, 10, 4.0);
  EXPECT_DOUBLE_EQ(r.standardErrors(0), std::sqrt(0.5 + 0.2));
  EXPECT_EQ(ForecastStandardErrors(Eigen::MatrixXd::Ones(3, 3), V, 10, 4.0).status, NumericStatus::InvalidInput);

  const std::vector<double> same = {2, 2, 2}, forecasts = {1, 2, 3};
  const OutOfSampleFit flat = OutOfSampleRSquare(same, forecasts);
  EXPECT_EQ(flat.status, NumericStatus::NumericalIssue);
  EXPECT_DOUBLE_EQ(flat.msfe, 2.0 / 3.0);
  EXPECT_EQ(OutOfSampleRSquare(std::vector<double>{}, std::vector<double>{}).status, NumericStatus::InvalidInput);
  // Worse than the mean of the realizations: a negative R-square.
  const std::vector<double> y = {1, 2, 3}, bad = {3, 2, 1};
  EXPECT_DOUBLE_EQ(OutOfSampleRSquare(y, bad).rSquare, 1.0 - (8.0 / 3.0) / (2.0 / 3.0));
}

}  // namespace
}  // namespace tav
