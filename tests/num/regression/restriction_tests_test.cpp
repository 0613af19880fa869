// Tests of linear restrictions after least squares (Wald and KVB) and the
// manual forecast, against statsmodels and R on the data their scripts wrote
// (tests/reference/regression/restriction_tests.R, restriction_tests_wald.py).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "num/distributions/critical_values.h"
#include "num/regression/kvb_test.h"
#include "num/regression/least_squares.h"
#include "num/regression/linear_restrictions.h"
#include "num/regression/manual_forecast.h"
#include "tests/num/regression/reference_models.h"
#include "tests/num/regression/reference_values.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::Rel;

struct Series {
  Eigen::VectorXd y, x1, x2, trend;
};

Series ReadSeries() {
  auto c = test::ReadInputColumns("restriction_tests_input.csv", test::kReferenceMissing);
  const int n = static_cast<int>(c["y"].size());
  return {Eigen::Map<Eigen::VectorXd>(c["y"].data(), n), Eigen::Map<Eigen::VectorXd>(c["x1"].data(), n),
          Eigen::Map<Eigen::VectorXd>(c["x2"].data(), n), Eigen::Map<Eigen::VectorXd>(c["trend"].data(), n)};
}

// y on x1, x2, the constant and the trend, in the program's order.
Eigen::MatrixXd Design(const Series& s) {
  Eigen::MatrixXd X(s.y.size(), 4);
  X.col(0) = s.x1;
  X.col(1) = s.x2;
  X.col(2).setOnes();
  X.col(3) = s.trend;
  return X;
}

// ---------------------------------------------------------------- Wald

// The variance matrices come from our least squares (checked against R in
// least_squares_test.cpp to 1e-12); statsmodels forms them by a pseudo-
// inverse of X'X in double, so both sides carry a few units of 1e-16 times
// the condition number of the design (about 1e4 with the trend).
const test::Tolerance kWald = Rel(1e-9);

TEST(WaldStatistic, MatchesStatsmodelsOnTheClassicalAndHeteroskedasticityConsistentMatrices) {
  const Series s = ReadSeries();
  LeastSquaresSpecification spec;
  spec.y = s.y;
  spec.X = Design(s);
  spec.timeSeries = true;
  const LeastSquaresResult ls = EstimateLeastSquares(spec);
  ASSERT_EQ(ls.status, NumericStatus::Success);
  const test::ReferenceValues ref("restriction_tests_wald.csv");

  struct Case {
    const char* name;
    LinearRestrictions r;
  };
  const std::vector<Case> cases = {
      {"joint12", JointZeroRestrictions(4, {0, 1})},
      {"joint24", JointZeroRestrictions(4, {1, 3})},
      {"linear", RestrictionsOnMarked(4, {0, 1}, {{0.3, 1, 1}, {0, 2, -1}})},
      {"single", RestrictionsOnMarked(4, {0, 1, 3}, {{1, 1, -0.5, 10}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WaldStatistic classical = ComputeWaldStatistic(ls.n, ls.b, ls.V, c.r);
    const WaldStatistic robust = ComputeWaldStatistic(ls.n, ls.b, ls.W, c.r);
    ASSERT_EQ(classical.status, NumericStatus::Success);
    ASSERT_EQ(robust.status, NumericStatus::Success);
    EXPECT_EQ(classical.df, c.r.count());
    EXPECT_CLOSE(classical.value, ref("wald_classical", 0, c.name), kWald);
    EXPECT_CLOSE(robust.value, ref("wald_hc1", 0, c.name), kWald);
  }
}

TEST(WaldStatistic, RestrictionsAreBuiltOnTheMarkedCoefficients) {
  // Typed "s0 s1 s2" on the marked coefficients 2 and 4 of five: s0 = s1 b2 + s2 b4.
  const LinearRestrictions r = RestrictionsOnMarked(5, {1, 3}, {{7, 2, -3}, {1, 4}, {0, 1, 1, 99}});
  Eigen::MatrixXd R(3, 5);
  R << 0, 2, 0, -3, 0,  //
      0, 4, 0, 0, 0,    // a number missing at the end counts as 0
      0, 1, 0, 1, 0;    // numbers beyond p + 1 are not read
  EXPECT_EQ(r.R, R);
  EXPECT_EQ(r.c, Eigen::Vector3d(7, 1, 0));
  const LinearRestrictions joint = JointZeroRestrictions(3, {0, 2});
  EXPECT_EQ(joint.R, (Eigen::MatrixXd(2, 3) << 1, 0, 0, 0, 0, 1).finished());
  EXPECT_EQ(joint.c, Eigen::Vector2d::Zero());
}

TEST(WaldStatistic, OneCoefficientGivesTheSquaredTValueAndScalingARestrictionChangesNothing) {
  const Eigen::Vector3d b(0.5, -1.25, 3);
  Eigen::Matrix3d V;
  V << 2.0, 0.3, -0.1,  //
      0.3, 1.5, 0.2,    //
      -0.1, 0.2, 4.0;
  const double n = 40;
  const WaldStatistic one = ComputeWaldStatistic(n, b, V, JointZeroRestrictions(3, {1}));
  ASSERT_EQ(one.status, NumericStatus::Success);
  EXPECT_CLOSE(one.value, n * b(1) * b(1) / V(1, 1), Rel(1e-14));

  const LinearRestrictions r = RestrictionsOnMarked(3, {0, 2}, {{1, 1, 2}, {0, 3, -1}});
  const LinearRestrictions scaled = RestrictionsOnMarked(3, {0, 2}, {{-2.5, -2.5, -5}, {0, 3e4, -1e4}});
  const WaldStatistic w = ComputeWaldStatistic(n, b, V, r);
  const WaldStatistic ws = ComputeWaldStatistic(n, b, V, scaled);
  ASSERT_EQ(ws.status, NumericStatus::Success);
  EXPECT_CLOSE(ws.value, w.value, Rel(1e-12));
  EXPECT_EQ(ComputeWaldStatistic(0, b, V, r).value, 0);
}

TEST(WaldStatistic, DependentOrEmptyRestrictionsAreRefusedAsSingular) {
  const Eigen::Vector3d b(0.5, -1.25, 3);
  const Eigen::Matrix3d V = Eigen::Matrix3d::Identity();
  struct Case {
    const char* what;
    LinearRestrictions r;
  };
  const std::vector<Case> cases = {
      {"the same restriction twice", RestrictionsOnMarked(3, {0, 1}, {{1, 1, 1}, {1, 1, 1}})},
      {"a multiple of another", RestrictionsOnMarked(3, {0, 1}, {{1, 1, 1}, {0, 2, 2}})},
      {"all coefficients zero", RestrictionsOnMarked(3, {0}, {{0, 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ComputeWaldStatistic(50, b, V, c.r).status, NumericStatus::NumericalIssue);
  }
  Eigen::Matrix3d singularOnMarked = V;
  singularOnMarked(0, 0) = singularOnMarked(1, 1) = singularOnMarked(0, 1) = singularOnMarked(1, 0) = 1;
  EXPECT_EQ(ComputeWaldStatistic(50, b, singularOnMarked, JointZeroRestrictions(3, {0, 1})).status,
            NumericStatus::NumericalIssue);
  EXPECT_EQ(ComputeWaldStatistic(50, b, V, LinearRestrictions{}).status, NumericStatus::InvalidInput);
}

// ---------------------------------------------------------------- KVB

KvbSample KvbFixture() {
  const Series s = ReadSeries();
  return {s.y, Design(s), "y", {"x1", "x2", "1", "t (1 = 1)"}};
}

TEST(KvbTest, PreparationDetrendsOnTheConstantAndTrendAndMatchesTheBartlettIdentity) {
  const KvbPreparation p = PrepareKvbData(KvbFixture());
  ASSERT_EQ(p.status, NumericStatus::Success);
  const test::ReferenceValues ref("restriction_tests.csv");
  EXPECT_EQ(p.deterministicCount, 2);
  EXPECT_EQ(p.n, ref("n", 0, "kvb"));
  EXPECT_EQ(p.yName, "y (detrended)");
  EXPECT_EQ(p.names, (std::vector<std::string>{"x1 (detrended)", "x2 (detrended)"}));
  ASSERT_EQ(p.k(), 2);
  // The detrended regression is the full one (Frisch-Waugh), up to the
  // rounding of the two-step arithmetic in doubles.
  for (int j = 0; j < 2; ++j) EXPECT_CLOSE(p.b(j), ref("b", j + 1, "kvb"), Rel(1e-11));
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_CLOSE(p.B(i, j), ref("B", i * 2 + j + 1, "kvb"), Rel(1e-10));

  struct Case {
    const char* quantity;
    LinearRestrictions r;
  };
  const std::vector<Case> cases = {
      {"F_joint", JointZeroRestrictions(2, {0, 1})},
      {"F_x1", JointZeroRestrictions(2, {0})},
      {"F_sum", RestrictionsOnMarked(2, {0, 1}, {{0.3, 1, 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quantity);
    const KvbStatistic F = ComputeKvbStatistic(p.n, p.b, p.B, c.r);
    ASSERT_EQ(F.status, NumericStatus::Success);
    EXPECT_CLOSE(F.value, ref(c.quantity, 0, "kvb"), Rel(1e-10));
  }
  // m = 1 on one coefficient: n b^2 / B(j, j).
  EXPECT_CLOSE(ComputeKvbStatistic(p.n, p.b, p.B, JointZeroRestrictions(2, {1})).value,
               p.n * p.b(1) * p.b(1) / p.B(1, 1), Rel(1e-13));
}

TEST(KvbTest, TheConstantIsDeterministicOnlyBesideATrendOrTimePolynomial) {
  struct Case {
    std::vector<std::string> names;
    std::vector<bool> flags;
  };
  const std::vector<Case> cases = {
      {{"x", "1"}, {false, false}},
      {{"x", "t (1990 = 1)", "1"}, {false, true, true}},
      {{"1", "x", "Cheb.Pol(2)"}, {true, false, true}},
      {{"Detr.Cheb.Pol(1)", "x"}, {true, false}},
      {{"T (1990 = 1)", "cheb.pol(2)", "1"}, {false, false, false}},  // other letter case
      {{"t(", "t ", "Cheb.Pol"}, {false, false, false}},              // shorter than a prefix
      {{"1", "x", "1", "t (x = 1)"}, {false, false, true, true}},     // the last "1" counts
  };
  for (const Case& c : cases) {
    const DeterministicRegressors d = MarkDeterministicRegressors(c.names);
    EXPECT_EQ(d.flags, c.flags) << c.names.front();
    int count = 0;
    for (bool f : c.flags) count += f;
    EXPECT_EQ(d.count, count);
    EXPECT_EQ(TestableRegressorCount(c.names), static_cast<int>(c.names.size()) - count);
  }
}

TEST(KvbTest, AConstantAloneIsAnOrdinaryRegressorAndNothingIsDetrended) {
  KvbSample s = KvbFixture();
  s.X.conservativeResize(Eigen::NoChange, 3);
  s.names.resize(3);
  const KvbPreparation p = PrepareKvbData(s);
  ASSERT_EQ(p.status, NumericStatus::Success);
  EXPECT_EQ(p.deterministicCount, 0);
  EXPECT_EQ(p.yName, "y");
  EXPECT_EQ(p.names, (std::vector<std::string>{"x1", "x2", "1"}));
  EXPECT_EQ(p.y, s.y);
  EXPECT_EQ(p.X, s.X);
}

TEST(KvbTest, SingularMomentsAndDependentRestrictionsAreReported) {
  KvbSample s = KvbFixture();
  // Two trends with the same values.
  s.X.conservativeResize(Eigen::NoChange, 5);
  s.X.col(4) = s.X.col(3);
  s.names.push_back("t (2 = 1)");
  const KvbPreparation d = PrepareKvbData(s);
  EXPECT_EQ(d.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(d.failure, KvbFailure::SingularDetrending);

  KvbSample t = KvbFixture();
  t.X.col(1) = 2 * t.X.col(0);
  const KvbPreparation m = PrepareKvbData(t);
  EXPECT_EQ(m.failure, KvbFailure::SingularMoments);

  KvbSample all = KvbFixture();
  all.names = {"t (1 = 1)", "Cheb.Pol(1)", "1", "Cheb.Pol(2)"};
  EXPECT_EQ(PrepareKvbData(all).failure, KvbFailure::InvalidInput);

  const KvbPreparation p = PrepareKvbData(KvbFixture());
  const KvbStatistic twice = ComputeKvbStatistic(p.n, p.b, p.B, RestrictionsOnMarked(2, {0}, {{0, 1}, {0, 1}}));
  EXPECT_EQ(twice.status, NumericStatus::NumericalIssue);
}

TEST(KvbTest, CriticalValuesAtTheEdgesOfTheTable) {
  struct Case {
    int level, m;
    double value;
  };
  const std::vector<Case> cases = {
      {10, 1, 28.88}, {5, 1, 46.39}, {10, 30, 187.0}, {5, 30, 211.4}, {5, 31, 0}, {10, 0, 0}, {1, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KvbCriticalValue(c.level, c.m), c.value) << c.level << " " << c.m;
  EXPECT_FALSE(KvbRejects(46.39, KvbCriticalValue(5, 1)));
  EXPECT_TRUE(KvbRejects(46.390001, KvbCriticalValue(5, 1)));
}

// The table against a simulation of the statistic's limit
// (tests/reference/regression/kvb_critical_values.py, 20000 replications on a
// grid of 500 steps): the Monte Carlo error of these quantiles is 1 to 2 %
// of their value and the grid adds a bias of about 1 %, so entries agree
// within 4 %. The 5 % value at m = 14, 121.5, lies 2.9 % below that run
// (125.1) and 3.4 % below a run of ten times the replications for m = 12 to
// 16 (kvb_critical_values_focus.csv: 125.7, where its neighbours come out
// at 119.8 and 130.9 against the table's 119.9 and 131.5); it is also the
// one entry that breaks the even steps of its column. It stays as the
// program has always had it until the published table can be compared.
TEST(KvbTest, TheTableAgreesWithASimulationOfTheLimit) {
  auto sim = test::ReadInputColumns("kvb_critical_values.csv", test::kReferenceMissing);
  ASSERT_EQ(sim["m"].size(), static_cast<size_t>(kKvbTableRestrictions));
  for (int m = 1; m <= kKvbTableRestrictions; ++m) {
    SCOPED_TRACE(m);
    EXPECT_CLOSE(KvbCriticalValue(10, m), sim["q90"][static_cast<size_t>(m - 1)], Rel(0.04));
    EXPECT_CLOSE(KvbCriticalValue(5, m), sim["q95"][static_cast<size_t>(m - 1)], Rel(0.04));
  }
}

// ---------------------------------------------------------------- manual forecast

TEST(ManualForecast, MatchesPredictLmOnTheFirstTwentyFourObservations) {
  const Series s = ReadSeries();
  const test::ReferenceValues ref("restriction_tests.csv");
  const int n = static_cast<int>(ref("n", 0, "forecast"));
  LeastSquaresSpecification spec;
  spec.y = s.y.head(n);
  spec.X.resize(n, 3);
  spec.X.col(0) = s.x1.head(n);
  spec.X.col(1) = s.x2.head(n);
  spec.X.col(2).setOnes();
  const LeastSquaresResult ls = EstimateLeastSquares(spec);
  ASSERT_EQ(ls.status, NumericStatus::Success);

  ManualForecastInputs in;
  in.x = Eigen::Vector3d(ref("x", 1, "forecast"), ref("x", 2, "forecast"), 1);
  in.b = ls.b;
  in.V = ls.V;
  in.n = ls.n;
  in.ssr = ls.residuals.squaredNorm();
  in.residualCount = static_cast<int>(ls.residuals.size());
  const ManualForecast f = ComputeManualForecast(in);
  ASSERT_EQ(f.status, NumericStatus::Success);
  EXPECT_EQ(f.df, ref("df", 0, "forecast"));
  EXPECT_CLOSE(f.forecast, ref("forecast", 0, "forecast"), Rel(1e-12));
  EXPECT_CLOSE(f.standardError, ref("se", 0, "forecast"), Rel(1e-12));

  // The t critical value is a bisection midpoint within 1e-5 of the tail
  // probability: with a t(21) density of about 0.06 at 2.08, that is within
  // about 1e-5 / (2 * 0.06) of R's quantile.
  const ForecastInterval i = ComputeForecastInterval(f.forecast, f.standardError, f.df, 95);
  ASSERT_EQ(i.status, NumericStatus::Success);
  EXPECT_CLOSE(i.critical, ref("t95", 0, "forecast"), Abs(1e-4));
  EXPECT_CLOSE(i.lower, ref("lower95", 0, "forecast"), Abs(2e-4 * f.standardError));
  EXPECT_CLOSE(i.upper, ref("upper95", 0, "forecast"), Abs(2e-4 * f.standardError));
}

TEST(ManualForecast, NormalFromThirtyFiveDegreesOfFreedomAndMismatchedSamplesRefused) {
  const test::ReferenceValues ref("restriction_tests.csv");
  EXPECT_CLOSE(ComputeForecastInterval(0, 1, 34, 95).critical, TCritical(34, 5), Abs(0));
  EXPECT_GT(ComputeForecastInterval(0, 1, 34, 95).critical, 2.0);
  EXPECT_CLOSE(ComputeForecastInterval(0, 1, 35, 95).critical, ref("z95", 0, "forecast"), Abs(1e-4));
  EXPECT_CLOSE(TTwoSidedP(TCritical(21, 10), 21), 0.10, Abs(1e-5));

  ManualForecastInputs in;
  in.x = Eigen::Vector2d(1, 2);
  in.b = Eigen::Vector2d(0.5, 0.25);
  in.V = Eigen::Matrix2d::Identity();
  in.n = 10;
  in.ssr = 8;
  in.residualCount = 9;
  EXPECT_EQ(ComputeManualForecast(in).failure, ManualForecastFailure::SampleMismatch);
  in.residualCount = 10;
  const ManualForecast f = ComputeManualForecast(in);
  ASSERT_EQ(f.status, NumericStatus::Success);
  EXPECT_EQ(f.df, 8);
  EXPECT_DOUBLE_EQ(f.forecast, 1.0);
  EXPECT_DOUBLE_EQ(f.standardError, std::sqrt(1 + 5.0 / 10));
}

}  // namespace
}  // namespace tav
