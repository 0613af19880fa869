// Linear GMM of systems against R (tests/reference/regression/linear_gmm.R):
// one equation against AER's ivreg and the suite's own two-stage least
// squares, two-equation systems against the matrix formulas computed by hand
// in R, and the restrictions, the edge cases and the failures.
#include "num/regression/linear_gmm.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <string>
#include <utility>
#include <vector>

#include "num/regression/two_stage_least_squares.h"
#include "tests/num/regression/reference_values.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

// R solves with doubles as well, by other routes (QR in ivreg, solve() by
// hand); the moment matrices here have condition numbers below 1e3.
const test::Tolerance kClose = RelAbs(1e-10, 1e-12);

struct InputData {
  Eigen::MatrixXd Y;  // y1, y2
  Eigen::MatrixXd X;  // x1, x2, z, w, 1
};

InputData ReadInput() {
  auto c = test::ReadInputColumns("linear_gmm_input.csv", 0);
  const Eigen::Index n = static_cast<Eigen::Index>(c["y1"].size());
  auto column = [&](const char* name) { return Eigen::Map<Eigen::VectorXd>(c[name].data(), n); };
  InputData d;
  d.Y.resize(n, 2);
  d.Y << column("y1"), column("y2");
  d.X.resize(n, 5);
  d.X << column("x1"), column("x2"), column("z"), column("w"), Eigen::VectorXd::Ones(n);
  return d;
}

// A k x p map with ones at the (regressor, parameter) pairs given from 1.
Eigen::MatrixXi Map(int k, int p, const std::vector<std::pair<int, int>>& ones) {
  Eigen::MatrixXi a = Eigen::MatrixXi::Zero(k, p);
  for (auto [j, l] : ones) a(j - 1, l - 1) = 1;
  return a;
}

// y1 on x1, x2 and 1, instrumented by x1, z, w and 1.
LinearGmmSystem SingleEquation(const InputData& d) {
  LinearGmmSystem s;
  s.Y = d.Y.col(0);
  s.X = d.X;
  s.parameterMap = {Map(5, 3, {{1, 1}, {2, 2}, {5, 3}})};
  s.instruments = {{1, 3, 4, 5}};
  return s;
}

LinearGmmResult RunFromFirstStep(const LinearGmmSystem& s, PanelOption panel = PanelOption::Unrestricted) {
  const LinearGmmEstimate first = EstimateFirstStep(s);
  EXPECT_EQ(first.status, NumericStatus::Success);
  return EstimateLinearGmm(s, first.b, panel);
}

void ExpectMatrix(const Eigen::MatrixXd& actual, const test::ReferenceValues& R, const std::string& quantity,
                  const std::string& model) {
  for (Eigen::Index r = 0; r < actual.rows(); ++r)
    for (Eigen::Index c = 0; c < actual.cols(); ++c) {
      SCOPED_TRACE(quantity + "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ")");
      EXPECT_CLOSE(actual(r, c), R(quantity, static_cast<int>(r * actual.cols() + c + 1), model), kClose);
    }
}

void ExpectVector(const Eigen::VectorXd& actual, const test::ReferenceValues& R, const std::string& quantity,
                  const std::string& model) {
  for (Eigen::Index i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(quantity + "(" + std::to_string(i + 1) + ")");
    EXPECT_CLOSE(actual(i), R(quantity, static_cast<int>(i + 1), model), kClose);
  }
}

TEST(LinearGmm, OneEquationIsTwoStageLeastSquares) {
  const InputData d = ReadInput();
  const LinearGmmSystem s = SingleEquation(d);
  const LinearGmmResult r = RunFromFirstStep(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const test::ReferenceValues R("linear_gmm_single.csv");
  ExpectVector(r.b, R, "b", "single");
  // V is ivreg's vcov times n - k: the error variance is RSS / n here.
  ExpectMatrix(r.V, R, "V", "single");
  // J is the Sargan statistic, n R^2 of the residuals on the instruments.
  EXPECT_CLOSE(r.j.J, R("J", 0, "single"), kClose);
  EXPECT_EQ(r.j.df, static_cast<int>(R("df", 0, "single")));
  EXPECT_CLOSE(r.residuals.rss(0), R("rss", 0, "single"), kClose);

  // The same against the suite's two-stage least squares, whose variance
  // divides the residual sum of squares by n - k instead of n.
  TwoStageLeastSquaresSpecification spec;
  spec.y = d.Y.col(0);
  spec.X.resize(d.X.rows(), 3);
  spec.X << d.X.col(0), d.X.col(1), d.X.col(4);
  spec.Z.resize(d.X.rows(), 4);
  spec.Z << d.X.col(0), d.X.col(2), d.X.col(3), d.X.col(4);
  const TwoStageLeastSquaresResult tsls = EstimateTwoStageLeastSquares(spec);
  ASSERT_EQ(tsls.status, NumericStatus::Success);
  const double n = static_cast<double>(r.n);
  for (int l = 0; l < 3; ++l) {
    EXPECT_CLOSE(r.b(l), tsls.b(l), kClose);
    EXPECT_CLOSE(r.V(l, l), tsls.V(l, l) * (n - 3) / n, kClose);
  }
  EXPECT_CLOSE(r.residuals.rss(0), tsls.rss, kClose);
  EXPECT_CLOSE(r.pseudoR2(0), tsls.r2(), kClose);
}

TEST(LinearGmm, IdentificationIsTheRankOfD) {
  const InputData d = ReadInput();
  LinearGmmSystem s = SingleEquation(d);
  // The second regressor nearly twice the first: D'D has the square of D's
  // condition, beyond what an elimination with a relative tolerance of 1e-10
  // accepts, yet the parameters are identified and the estimates are those
  // of two-stage least squares.
  s.X.col(1) = 2 * d.X.col(0) + 1e-5 * d.X.col(2);
  const LinearGmmEstimate first = EstimateFirstStep(s);
  ASSERT_EQ(first.status, NumericStatus::Success);
  const LinearGmmResult r = EstimateLinearGmm(s, first.b, PanelOption::Unrestricted);
  ASSERT_EQ(r.status, NumericStatus::Success);
  TwoStageLeastSquaresSpecification spec;
  spec.y = d.Y.col(0);
  spec.X.resize(d.X.rows(), 3);
  spec.X << s.X.col(0), s.X.col(1), s.X.col(4);
  spec.Z.resize(d.X.rows(), 4);
  spec.Z << s.X.col(0), s.X.col(2), s.X.col(3), s.X.col(4);
  const TwoStageLeastSquaresResult tsls = EstimateTwoStageLeastSquares(spec);
  ASSERT_EQ(tsls.status, NumericStatus::Success);
  // The GMM moments are summed in doubles and D'WD has a condition near
  // 1e11 here, so about five digits agree with the double-double moments of
  // two-stage least squares.
  for (int l = 0; l < 3; ++l) EXPECT_CLOSE(r.b(l), tsls.b(l), Rel(1e-4));
  // Exactly twice the first: not identified.
  s.X.col(1) = 2 * d.X.col(0);
  EXPECT_EQ(EstimateFirstStep(s).status, NumericStatus::NumericalIssue);
}

// Two equations over x1, x2, z and 1 (w left out of the pooled list).
LinearGmmSystem TwoEquations(const InputData& d, std::vector<Eigen::MatrixXi> map,
                             std::vector<std::vector<int>> instruments) {
  LinearGmmSystem s;
  s.Y = d.Y;
  s.X.resize(d.X.rows(), 4);
  s.X << d.X.col(0), d.X.col(1), d.X.col(2), d.X.col(4);
  s.parameterMap = std::move(map);
  s.instruments = std::move(instruments);
  return s;
}

TEST(LinearGmm, SystemsAgreeWithTheMatrixFormulas) {
  const InputData d = ReadInput();
  const test::ReferenceValues R("linear_gmm_system.csv");
  // y1 = b1 x1 + b2 x2 + b3, y2 = b1 x1 + b4 z + b5: a common parameter, and
  // x2, excluded from equation 2, still instruments it.
  const LinearGmmSystem common = TwoEquations(
      d, {Map(4, 5, {{1, 1}, {2, 2}, {4, 3}}), Map(4, 5, {{1, 1}, {3, 4}, {4, 5}})}, {{1, 2, 3, 4}, {1, 2, 3, 4}});
  // y1 = b1 x1 + b2, y2 = b1 x2 + b2: the panel form.
  const LinearGmmSystem panel =
      TwoEquations(d, {Map(4, 2, {{1, 1}, {4, 2}}), Map(4, 2, {{2, 1}, {4, 2}})}, {{1, 3, 4}, {2, 3, 4}});
  EXPECT_FALSE(ParametersCommonToAllEquations(common));
  EXPECT_TRUE(ParametersCommonToAllEquations(panel));

  const struct {
    const char* name;
    const LinearGmmSystem& system;
    PanelOption option;
  } cases[] = {
      {"common", common, PanelOption::Unrestricted},
      {"panel_none", panel, PanelOption::Unrestricted},
      {"panel_pooled", panel, PanelOption::Pooled},
      {"panel_fd", panel, PanelOption::FirstDifferences},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LinearGmmEstimate first = EstimateFirstStep(c.system);
    ASSERT_EQ(first.status, NumericStatus::Success);
    ExpectVector(first.b, R, "first", c.name);
    const LinearGmmResult r = EstimateLinearGmm(c.system, first.b, c.option);
    ASSERT_EQ(r.status, NumericStatus::Success);
    ExpectVector(r.b, R, "b", c.name);
    ExpectMatrix(r.V, R, "V", c.name);
    ExpectMatrix(r.residuals.Sigma, R, "Sigma", c.name);
    ExpectMatrix(r.residuals.VY, R, "VY", c.name);
    ExpectVector(r.residuals.rss, R, "rss", c.name);
    ExpectVector(r.residuals.tss, R, "tss", c.name);
    EXPECT_CLOSE(r.j.J, R("J", 0, c.name), kClose);
    EXPECT_EQ(r.j.df, static_cast<int>(R("df", 0, c.name)));
    EXPECT_EQ(r.M, MomentConditionCount(c.system));
    // RSS is taken before the restriction, Sigma after it: only the
    // unrestricted fit is 1 - RSS/TSS.
    if (c.option == PanelOption::Unrestricted) {
      for (int i = 0; i < 2; ++i) EXPECT_CLOSE(r.pseudoR2(i), 1 - r.residuals.rss(i) / r.residuals.tss(i), kClose);
    }
  }
}

TEST(LinearGmm, OwnRegressorsAsInstrumentsGiveLeastSquaresPerEquation) {
  const InputData d = ReadInput();
  // Exactly identified: y1 on x1 and 1, y2 on z and 1, each instrumented by
  // its own regressors.
  const LinearGmmSystem s =
      TwoEquations(d, {Map(4, 4, {{1, 1}, {4, 2}}), Map(4, 4, {{3, 3}, {4, 4}})}, {{1, 4}, {3, 4}});
  const LinearGmmResult r = RunFromFirstStep(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.j.df, 0);
  EXPECT_EQ(r.j.J, 0);
  Eigen::MatrixXd X1(d.X.rows(), 2), X2(d.X.rows(), 2);
  X1 << d.X.col(0), d.X.col(4);
  X2 << d.X.col(2), d.X.col(4);
  const Eigen::VectorXd ols1 = X1.colPivHouseholderQr().solve(d.Y.col(0));
  const Eigen::VectorXd ols2 = X2.colPivHouseholderQr().solve(d.Y.col(1));
  for (int l = 0; l < 2; ++l) {
    EXPECT_CLOSE(r.b(l), ols1(l), kClose);
    EXPECT_CLOSE(r.b(l + 2), ols2(l), kClose);
  }
}

TEST(LinearGmm, PanelRestrictionsOfTheErrorVariance) {
  Eigen::MatrixXd sigma(3, 3);
  sigma << 2, 0.5, 0.3, 0.5, 4, 0.7, 0.3, 0.7, 6;
  Eigen::MatrixXd band(3, 3);
  band << 4, -2, 0, -2, 4, -2, 0, -2, 4;
  EXPECT_EQ(RestrictResidualCovariance(sigma, PanelOption::FirstDifferences), band);
  EXPECT_EQ(RestrictResidualCovariance(sigma, PanelOption::Pooled),
            Eigen::MatrixXd(4 * Eigen::MatrixXd::Identity(3, 3)));
  EXPECT_EQ(RestrictResidualCovariance(sigma, PanelOption::Unrestricted), sigma);
  // One equation: every option leaves the 1 x 1 variance as it is.
  const Eigen::MatrixXd one = Eigen::MatrixXd::Constant(1, 1, 2.5);
  for (PanelOption o : {PanelOption::FirstDifferences, PanelOption::Pooled})
    EXPECT_EQ(RestrictResidualCovariance(one, o), one);
}

TEST(LinearGmm, WhichParametersAreCommonToAllEquations) {
  const struct {
    const char* what;
    std::vector<Eigen::MatrixXi> map;
    bool common;
  } cases[] = {
      {"one equation, one parameter a coefficient", {Map(3, 2, {{1, 1}, {3, 2}})}, true},
      {"one parameter on two regressors", {Map(3, 1, {{1, 1}, {2, 1}})}, false},
      {"a coefficient with two parameters", {Map(2, 2, {{1, 1}, {1, 2}})}, false},
      {"a parameter absent from one equation", {Map(2, 2, {{1, 1}, {2, 2}}), Map(2, 2, {{1, 1}})}, false},
      {"every parameter once in each equation", {Map(2, 2, {{1, 1}, {2, 2}}), Map(2, 2, {{2, 1}, {1, 2}})}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinearGmmSystem s;
    s.parameterMap = c.map;
    EXPECT_EQ(ParametersCommonToAllEquations(s), c.common);
  }
}

TEST(LinearGmm, FailuresAreReportedAndLeaveNoEstimate) {
  const InputData d = ReadInput();
  // b2 multiplies no regressor: D has a zero column and D'D is singular.
  LinearGmmSystem unidentified = SingleEquation(d);
  unidentified.parameterMap = {Map(5, 3, {{1, 1}, {5, 3}})};
  EXPECT_EQ(EstimateFirstStep(unidentified).status, NumericStatus::NumericalIssue);

  // An instrument that is 0 throughout makes the moment variance singular.
  LinearGmmSystem zero = SingleEquation(d);
  zero.X.col(3).setZero();
  const LinearGmmResult r = EstimateLinearGmm(zero, Eigen::VectorXd::Zero(3), PanelOption::Unrestricted);
  EXPECT_EQ(r.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(r.failure, LinearGmmFailure::SingularWeighting);
  EXPECT_EQ(r.failedStep, 1);

  // Malformed systems and start values are refused before any arithmetic.
  LinearGmmSystem outside = SingleEquation(d);
  outside.instruments = {{1, 6}};
  EXPECT_EQ(EstimateFirstStep(outside).status, NumericStatus::InvalidInput);
  const LinearGmmSystem good = SingleEquation(d);
  EXPECT_EQ(EstimateLinearGmm(good, Eigen::VectorXd::Zero(2), PanelOption::Unrestricted).failure,
            LinearGmmFailure::InvalidInput);
  LinearGmmSystem noRows = good;
  noRows.Y.resize(0, 1);
  noRows.X.resize(0, 5);
  EXPECT_EQ(EstimateFirstStep(noRows).status, NumericStatus::InvalidInput);
}

}  // namespace
}  // namespace tav
