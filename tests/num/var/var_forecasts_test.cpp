// VAR forecasts against gretl's static and dynamic forecasts of a VAR(2)
// with intercept and trend (tests/reference/var/var_gretl.inp), and the
// periods each kind covers when the data end in missing values.
#include "num/var/var_forecasts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "num/core/not_a_number.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// An index that counts the last sample row itself: 194 quarters after 1950:2 is 1998:4, so the
// first period forecast is row 195, 1999:1.
constexpr int kSampleEnd = 194;  // 1998:4; row 0 is 1950:2

// Columns 0 to 2 of the input table are the three series and column 3 is the trend. The
// deterministic columns must stand in the order of the model's deterministic coefficients: the
// intercept's ones first, then the trend.
VarForecastData GrowthData() {
  const auto rows = test::ReferenceNumberRows("var", "var_input.csv");
  VarForecastData data;
  data.series.resize(static_cast<Eigen::Index>(rows.size()), 3);
  data.deterministic.resize(static_cast<Eigen::Index>(rows.size()), 2);
  for (size_t t = 0; t < rows.size(); ++t) {
    const auto r = static_cast<Eigen::Index>(t);
    data.series.row(r) << rows[t][0], rows[t][1], rows[t][2];
    data.deterministic.row(r) << 1.0, rows[t][3];
  }
  data.sampleEnd = kSampleEnd;
  return data;
}

TEST(VarForecasts, MatchGretlsStaticAndDynamicForecasts) {
  // Two lag matrices make the order 2. Everything starts at zero, so a coefficient the table does
  // not list stays 0.
  VarForecastModel model{{Eigen::MatrixXd::Zero(3, 3), Eigen::MatrixXd::Zero(3, 3)}, Eigen::MatrixXd::Zero(3, 2)};
  Eigen::MatrixXd oneStep(8, 3), recursive(8, 3);
  const auto cells = test::ReferenceCells("var", "var_forecast.csv");
  for (size_t r = 1; r < cells.size(); ++r) {
    const auto& c = cells[r];
    const double x = test::ReferenceCellNumber(c[4]);
    // The table counts equations, periods and variables from 1 and lags from 0, where lag 0 marks
    // a deterministic term. A coefficient row with 2, 1, 3 thus goes to lags[0](1, 2), and one
    // with 2, 0, 1 is the intercept of the second equation.
    const int a = test::ReferenceCellInt(c[1]) - 1, l = test::ReferenceCellInt(c[2]),
              v = test::ReferenceCellInt(c[3]) - 1;
    if (c[0] == "coefficient" && l > 0) model.lags[static_cast<size_t>(l - 1)](a, v) = x;
    if (c[0] == "coefficient" && l == 0) model.deterministic(a, v) = x;
    if (c[0] == "onestep") oneStep(a, v) = x;
    if (c[0] == "recursive") recursive(a, v) = x;
  }
  const VarForecastData data = GrowthData();
  const VarForecasts o = VarOneStepForecasts(model, data);
  const VarForecasts d = VarRecursiveForecasts(model, data);
  ASSERT_EQ(o.outcome, VarForecastOutcome::Computed);
  ASSERT_EQ(d.outcome, VarForecastOutcome::Computed);
  EXPECT_EQ(o.first, kSampleEnd + 1);
  // Both row counts are asserted, not just expected, because the loop below indexes eight rows of
  // each result.
  ASSERT_EQ(o.forecast.rows(), 8);
  ASSERT_EQ(d.forecast.rows(), 8);
  for (int t = 0; t < 8; ++t)
    for (int v = 0; v < 3; ++v) {
      EXPECT_CLOSE(o.forecast(t, v), oneStep(t, v), test::Rel(1e-11)) << t << "," << v;
      EXPECT_CLOSE(d.forecast(t, v), recursive(t, v), test::Rel(1e-11)) << t << "," << v;
      // Compared without a tolerance: the error is the observed value less the forecast, the same
      // single subtraction as here.
      EXPECT_EQ(o.error(t, v), data.series(kSampleEnd + 1 + t, v) - o.forecast(t, v));
    }
  // The first period of both kinds rests on the same data.
  EXPECT_EQ(o.forecast.row(0), d.forecast.row(0));
}

TEST(VarForecasts, PeriodsFollowTheKnownDataAndTheEndOfTheDataSet) {
  // An order of one with two unlinked series, each following x(t) = 0.5 x(t-1) + 1, so the
  // forecasts can be worked out by hand.
  VarForecastModel model{{Eigen::MatrixXd::Identity(2, 2) * 0.5}, Eigen::MatrixXd::Ones(2, 1)};
  VarForecastData data;
  // The deterministic terms are known in all ten rows, so only the missing values of the series
  // can shorten a forecast.
  data.deterministic = Eigen::MatrixXd::Ones(10, 1);
  data.series = Eigen::MatrixXd::Ones(10, 2);
  struct Case {
    int sampleEnd, knownRows;  // rows at or after knownRows hold missing values
    VarForecastOutcome oneStep, recursive;
    int oneStepPeriods, recursivePeriods;
  };
  // One-step forecasts need the row before to be known, so they reach one row past the known data:
  // sample end 4 with 7 known rows gives rows 5, 6 and 7. Recursive ones run on to the last row,
  // 9, whatever is missing: 9 - 4 = 5 periods. When just one period is left, the recursive kind
  // reports SinglePeriod and no rows.
  const Case cases[] = {
      {6, 7, VarForecastOutcome::Computed, VarForecastOutcome::Computed, 1, 3},   // three appended periods
      {4, 10, VarForecastOutcome::Computed, VarForecastOutcome::Computed, 5, 5},  // a subsample
      {4, 7, VarForecastOutcome::Computed, VarForecastOutcome::Computed, 3, 5},   // a subsample, data end early
      {8, 10, VarForecastOutcome::Computed, VarForecastOutcome::SinglePeriod, 1, 0},
      {9, 10, VarForecastOutcome::NoPeriod, VarForecastOutcome::NoPeriod, 0, 0},
      {4, 4, VarForecastOutcome::NoPeriod, VarForecastOutcome::Computed, 0, 5},  // the sample ends past the data
  };
  for (const Case& c : cases) {
    // The cases share one data set, so the missing values of the case before must be cleared
    // first.
    data.series.setOnes();
    data.series.bottomRows(10 - c.knownRows).setConstant(kNaN);
    // Row 4 is still incomplete, as its first series is missing, so row 5 gets no one-step
    // forecast: a row counts as known only when both series are.
    if (c.knownRows == 4) data.series(4, 1) = 1.0;  // one series is known a row longer
    data.sampleEnd = c.sampleEnd;
    const VarForecasts o = VarOneStepForecasts(model, data);
    const VarForecasts r = VarRecursiveForecasts(model, data);
    EXPECT_EQ(o.outcome, c.oneStep) << c.sampleEnd << " " << c.knownRows;
    EXPECT_EQ(r.outcome, c.recursive) << c.sampleEnd << " " << c.knownRows;
    EXPECT_EQ(o.forecast.rows(), c.oneStepPeriods) << c.sampleEnd << " " << c.knownRows;
    EXPECT_EQ(r.forecast.rows(), c.recursivePeriods) << c.sampleEnd << " " << c.knownRows;
  }
  // The recursive path feeds on its own forecasts: 0.5 x + 1 from x = 1.
  data.series.setOnes();
  data.sampleEnd = 6;
  const VarForecasts r = VarRecursiveForecasts(model, data);
  ASSERT_EQ(r.forecast.rows(), 3);
  // 1.5, 1.75 and 1.875 are exact in binary, hence no tolerance; the last is read from the second
  // series.
  EXPECT_EQ(r.forecast(0, 0), 1.5);
  EXPECT_EQ(r.forecast(1, 0), 1.75);
  EXPECT_EQ(r.forecast(2, 1), 1.875);
  data.sampleEnd = 0;  // fewer observations than the order needs are no model
  EXPECT_EQ(VarRecursiveForecasts({{model.lags[0], model.lags[0]}, model.deterministic}, data).outcome,
            VarForecastOutcome::InvalidInput);
}

TEST(VarForecasts, ErrorSizeIsTakenOverTheRowsUpToTheLastKnownError) {
  struct Case {
    std::vector<double> errors;
    bool available;
    double meanSquare;
  };
  // In the first case (1 + 4 + 4 + 1) / 4 = 2.5: the trailing missing errors count neither in the
  // sum nor in the divisor. One known error is too few for a summary, so the 3.0 leaves the mean
  // square at 0, not 9.
  const Case cases[] = {
      {{1.0, -2.0, 2.0, 1.0, kNaN, kNaN}, true, 2.5},
      {{3.0, kNaN, kNaN}, false, 0.0},
      {{kNaN, kNaN}, false, 0.0},
      {{2.0, 2.0}, true, 4.0},
  };
  for (const Case& c : cases) {
    const ForecastErrorSummary s = SummarizeForecastErrors(c.errors);
    EXPECT_EQ(s.available, c.available);
    EXPECT_EQ(s.meanSquare, c.meanSquare);
    // Checked for the unavailable cases too, where the root must be 0 and not NaN, which would
    // equal nothing.
    EXPECT_EQ(s.rootMeanSquare, std::sqrt(c.meanSquare));
  }
}

}  // namespace
}  // namespace tav
