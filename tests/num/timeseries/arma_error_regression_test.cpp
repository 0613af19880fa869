// A linear regression re-estimated with ARMA errors through the model
// evaluator and the ARMA filter: the conditional least-squares estimates
// against a by-hand minimisation of the same objective in R
// (tests/reference/boxpost/boxpost_cls.R), the bounds of the objective, the
// responses where y is missing, and how the runs report an interruption, a
// flat objective and the iteration limit.
#include "num/timeseries/arma_error_regression.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/model_steps.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::LinearProgram;

std::vector<std::vector<std::string>> Cells(const std::string& name) {
  std::istringstream csv(test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/boxpost/" + name));
  std::string line;
  std::getline(csv, line);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(csv, line)) {
    std::vector<std::string> row;
    std::stringstream cells(line);
    for (std::string c; std::getline(cells, c, ',');) row.push_back(c);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

ArmaErrorRegression ReferenceModel(const ArmaLagLists& lags) {
  const auto input = Cells("boxpost_cls_input.csv");
  ArmaErrorRegression m;
  m.mean.program = LinearProgram();
  m.mean.k = 2;
  m.mean.arma = lags;
  m.mean.season = 4;
  m.mean.missingCode = -99999.99;
  m.mean.data.resize(static_cast<Eigen::Index>(input.size()), 3);
  for (size_t t = 0; t < input.size(); ++t)
    m.mean.data.row(static_cast<Eigen::Index>(t)) << std::stod(input[t][0]), 1.0, std::stod(input[t][1]);
  m.lower = {-1e15, -1e15};
  m.upper = {1e15, 1e15};
  return m;
}

TEST(ArmaErrorRegression, EstimatesMeetTheByHandMinimisationInR) {
  struct Case {
    const char* model;
    ArmaLagLists lags;
  };
  const std::vector<Case> cases = {{"ar1", {{1}, {}, {}, {}}}, {"seasonal", {{1}, {}, {}, {1}}}};
  for (const Case& c : cases) {
    std::vector<double> ref;
    for (const auto& row : Cells("boxpost_cls.csv"))
      if (row[0] == c.model)
        for (size_t j = 1; j < row.size(); ++j) ref.push_back(std::stod(row[j]));
    ASSERT_EQ(ref.size(), 5u) << c.model;
    const ArmaErrorRegression model = ReferenceModel(c.lags);
    ArimaEstimationOptions o;
    o.rules.r = 1e-13;
    o.rules.m = 30000;
    o.lineSearchStep = 0.001;
    o.flatIsFailure = true;
    std::vector<double> start(static_cast<size_t>(model.parameterCount()), 0.0);
    start[0] = 1.0;
    start[1] = 0.5;
    const ArimaEstimate e = EstimateCls(ArmaErrorObjective(model), start, o);
    ASSERT_EQ(e.ending, IterationEnding::Converged) << c.model;
    const std::vector<double> expected = {ref[0], ref[1], ref[2], ref[3]};
    for (int j = 0; j < model.parameterCount(); ++j)
      EXPECT_CLOSE(e.theta[static_cast<size_t>(j)], expected[static_cast<size_t>(j)], test::Rel(1e-6))
          << c.model << " parameter " << j + 1;
    EXPECT_CLOSE(e.rss, ref[4], test::Rel(1e-10)) << c.model;
  }
}

TEST(ArmaErrorRegression, BoundsAreInclusiveAndAFailureIsRejected) {
  ArmaErrorRegression m = ReferenceModel({{1}, {}, {}, {}});
  m.lower = {0.0, -1.0};
  m.upper = {2.0, 1.0};
  const ClsObjective f = ArmaErrorObjective(m);
  EXPECT_LT(f.rss(std::vector<double>{2.0, 1.0, 0.5}, 3), kArimaRejected);
  EXPECT_EQ(f.rss(std::vector<double>{std::nextafter(2.0, 3.0), 1.0, 0.5}, 3), kArimaRejected);
  EXPECT_EQ(f.rss(std::vector<double>{1.0, std::nextafter(-1.0, -2.0), 0.5}, 3), kArimaRejected);
  // A coefficient that makes the MA inverse explode overflows: rejected, not inf.
  ArmaErrorRegression ma = ReferenceModel({{}, {}, {1}, {}});
  EXPECT_EQ(ArmaErrorObjective(ma).rss(std::vector<double>{0.0, 0.0, 1e300}, 3), kArimaRejected);
}

TEST(ArmaErrorRegression, ResponsesWhereYIsMissingPredictFromTheRowsBefore) {
  ArmaErrorRegression m;
  m.mean.program = LinearProgram();
  m.mean.k = 2;
  m.mean.arma.ar = {1};
  m.mean.missingCode = -99999.99;
  m.mean.data.resize(5, 3);
  m.mean.data << 3.0, 1, 1,  //
      5.0, 1, 2,             //
      -99999.99, 1, 3,       //
      -99999.99, 1, 4,       //
      6.0, 1, 5;
  // g = 1 + x; u = 1, 2, (0), (0), 0; AR(1) with a = 0.5.
  std::vector<double> r;
  ASSERT_TRUE(ArmaErrorResponses(m, std::vector<double>{1.0, 1.0, 0.5}, r));
  // Known y: y - e with e(t) = u(t) - 0.5 u(t-1); missing: g + 0.5 u(t-1), the second missing gets g.
  EXPECT_EQ(r, (std::vector<double>{2.0, 5.0 - (2.0 - 0.5), 4.0 + 0.5 * 2.0, 5.0, 6.0}));
  std::vector<double> e;
  m.mean.data(2, 0) = 7.0;
  m.mean.data(3, 0) = 5.0;
  ASSERT_TRUE(ArmaErrorResiduals(m, std::vector<double>{1.0, 1.0, 0.5}, e));
  EXPECT_EQ(e, (std::vector<double>{1.0, 1.5, 2.0, -1.5, 0.0}));
  // The derivative of a response w.r.t. the constant is 1 - 0.5 at the rows with a row before.
  const ArimaDerivatives d = ArmaErrorResponseDerivatives(m, std::vector<double>{1.0, 1.0, 0.5});
  ASSERT_EQ(d.status, NumericStatus::Success);
  EXPECT_CLOSE(d.D(0, 0), 1.0, test::Abs(1e-9));
  EXPECT_CLOSE(d.D(4, 0), 0.5, test::Abs(1e-9));
  EXPECT_CLOSE(d.D(3, 2), 3.0, test::Abs(1e-9));  // d r(4) / d a = u(3) = 3
}

TEST(ArmaErrorRegression, RunsSayWhenTheyDidNotConverge) {
  const ArmaErrorRegression m = ReferenceModel({{1}, {}, {}, {}});
  std::vector<double> start = {1.0, 0.5, 0.0};
  {
    ArimaEstimationOptions o;
    o.rules.m = 3;
    const ArimaEstimate e = EstimateCls(ArmaErrorObjective(m), start, o);
    EXPECT_EQ(e.ending, IterationEnding::IterationLimit);
    EXPECT_EQ(e.status, NumericStatus::NoConvergence);
  }
  {
    int polls = 0;
    ArimaEstimationOptions o;
    o.interrupted = [&] { return ++polls > 5; };
    const ArimaEstimate e = EstimateCls(ArmaErrorObjective(m), start, o);
    EXPECT_EQ(e.ending, IterationEnding::Interrupted);
    EXPECT_LT(e.rss, kArimaRejected);
  }
  {
    // An objective that no parameter moves: a flat start simplex.
    ClsObjective flat;
    flat.regressionCount = 1;
    flat.parameterCount = 2;
    flat.rss = [](std::span<const double>, int) { return 4.0; };
    ArimaEstimationOptions o;
    o.flatIsFailure = true;
    EXPECT_EQ(EstimateCls(flat, {0.0, 0.0}, o).ending, IterationEnding::Flat);
    o.flatIsFailure = false;  // the ARIMA estimation's reading
    EXPECT_EQ(EstimateCls(flat, {0.0, 0.0}, o).ending, IterationEnding::Converged);
  }
}

}  // namespace
}  // namespace tav
