// The VAR estimators against gretl (var; system method=sur --iterate) and
// the variance of the factor L against analytic scores (var_fiml.py), on
// quarterly US growth rates of output, consumption and investment.
#include "num/var/var_estimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

Eigen::MatrixXd GrowthRates() {
  const auto rows = test::ReferenceNumberRows("var", "var_estimation_input.csv");
  Eigen::MatrixXd z(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < 3; ++j) z(static_cast<Eigen::Index>(t), j) = rows[t][j];
  return z;
}

// what -> (row, col) -> value, from 1.
using Entries = std::map<std::string, std::map<std::pair<int, int>, double>>;
Entries ReadEntries(const std::string& name) {
  Entries e;
  const auto cells = test::ReferenceCells("var", name);
  for (size_t r = 1; r < cells.size(); ++r) {
    if (cells[r].size() != 4) continue;
    e[cells[r][0]][{std::stoi(cells[r][1]), std::stoi(cells[r][2])}] = test::ReferenceCellNumber(cells[r][3]);
  }
  return e;
}

VarSpecification Spec(int p, Eigen::MatrixXd deterministic, Eigen::MatrixXi pattern = {}) {
  VarSpecification spec;
  spec.series = GrowthRates();
  spec.order = p;
  spec.deterministic = std::move(deterministic);
  spec.pattern = std::move(pattern);
  return spec;
}

Eigen::MatrixXd Intercept(int n) { return Eigen::MatrixXd::Ones(n, 1); }

TEST(VarSystemTest, RegressorsFollowLagThenSeriesThenDeterministicOrder) {
  VarSpecification spec;
  spec.series.resize(5, 2);
  spec.series << 1, 10, 2, 20, 3, 30, 4, 40, 5, 50;
  spec.order = 2;
  spec.deterministic = Eigen::MatrixXd::Constant(3, 1, 7);
  spec.pattern.resize(2, 2);
  spec.pattern << 1, 0, 1, 1;
  const VarSystemResult r = BuildVarSystem(spec);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.system.regressorCounts(), (std::vector<int>{3, 5}));
  // Observation 3 (row 0): equation 1 has z1(t-1), z1(t-2), d; equation 2 all lags.
  EXPECT_EQ(r.system.X[0].row(0), Eigen::RowVector3d(2, 1, 7));
  Eigen::RowVectorXd second(5);
  second << 2, 20, 1, 10, 7;
  EXPECT_EQ(r.system.X[1].row(0), second);
  EXPECT_EQ(r.system.Y.row(2), Eigen::RowVector2d(5, 50));

  // Shapes the system cannot take.
  VarSpecification bad = spec;
  bad.pattern(0, 0) = 2;
  EXPECT_EQ(BuildVarSystem(bad).status, NumericStatus::InvalidInput);
  bad = spec;
  bad.deterministic.resize(4, 1);
  EXPECT_EQ(BuildVarSystem(bad).status, NumericStatus::InvalidInput);
  bad = spec;
  bad.order = 5;
  EXPECT_EQ(BuildVarSystem(bad).status, NumericStatus::InvalidInput);
}

// Our regressor (lag, series j) and gretl's row of the VAR's $coeff: the
// intercept first, then each series' lags.
int GretlRow(int ours, int m, int p) {
  if (ours == m * p) return 1;
  const int lag = ours / m + 1, j = ours % m;
  return 2 + j * p + (lag - 1);
}

// gretl's system puts the intercept of each equation first and keeps the
// order of the other regressors; ours has the deterministic terms last.
// index from 0 over the system -> gretl's from 1.
int GretlSystemIndex(int ours, const std::vector<int>& counts, int deterministic) {
  int offset = 0;
  for (const int k : counts) {
    if (ours < offset + k) {
      const int r = ours - offset, lags = k - deterministic;
      if (r == lags) return offset + 1;            // the intercept
      return offset + 1 + (r < lags ? r + 1 : r);  // lags shift by one, the trend stays
    }
    offset += k;
  }
  return -1;
}

TEST(VarOlsTest, UnrestrictedVarAgreesWithGretl) {
  const VarSystemResult built = BuildVarSystem(Spec(2, Intercept(201)));
  ASSERT_EQ(built.status, NumericStatus::Success);
  const VarEstimate e = EstimateVarOls(built.system);
  ASSERT_EQ(e.status, NumericStatus::Success);
  Entries ref = ReadEntries("var_ols.csv");
  const double n = ref["n"][{0, 0}];
  ASSERT_EQ(n, 201);
  const int k = 7;
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < k; ++r)
      EXPECT_CLOSE(e.b(i * k + r), (ref["coef"][{GretlRow(r, 3, 2), i + 1}]), Rel(1e-10)) << i << "," << r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_CLOSE(e.sigma(i, j), (ref["sigma"][{i + 1, j + 1}]), Rel(1e-10));
    }
  // gretl's variance is that of b, ours that of sqrt(n) b.
  const std::vector<int> counts = built.system.regressorCounts();
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 21; ++c) {
      EXPECT_CLOSE(e.V(r, c) / n, (ref["vcv"][{GretlSystemIndex(r, counts, 1), GretlSystemIndex(c, counts, 1)}]),
                   Rel(1e-10))
          << r << "," << c;
    }
  EXPECT_CLOSE(VarLogLikelihood(n, e.L), (ref["lnl"][{0, 0}]), Rel(1e-12));
  EXPECT_TRUE((e.L * e.L.transpose()).isApprox(e.sigma, 1e-14));
  // RSS and TSS as their definitions say.
  EXPECT_CLOSE(e.rss(1), e.residuals.col(1).squaredNorm(), Rel(1e-14));
  EXPECT_CLOSE(e.tss(0), (built.system.Y.col(0).array() - built.system.Y.col(0).mean()).square().sum(), Rel(1e-14));
}

TEST(VarSurTest, IteratedStepsUnderAZeroPatternReachGretlsIteratedSur) {
  Eigen::MatrixXd d(201, 2);
  for (int t = 0; t < 201; ++t) d.row(t) << 1.0, t + 3.0;
  Eigen::MatrixXi pattern(3, 3);
  pattern << 1, 1, 0, 1, 1, 1, 1, 0, 1;
  const VarSystemResult built = BuildVarSystem(Spec(2, d, pattern));
  ASSERT_EQ(built.status, NumericStatus::Success);
  VarEstimate e = EstimateVarOls(built.system);
  ASSERT_EQ(e.status, NumericStatus::Success);
  double change = 1;
  int steps = 0;
  double lastChange = 1;
  while (change > 1e-16 && steps < 200) {
    VarEstimate next = EstimateVarSurStep(built.system, e.L);
    ASSERT_EQ(next.status, NumericStatus::Success);
    change = FactorChange(e.L, next.L);
    if (steps > 2) {
      EXPECT_LE(change, lastChange * 1.01 + 1e-17);  // the iteration settles
    }
    lastChange = change;
    e = std::move(next);
    ++steps;
  }
  ASSERT_EQ(e.b.size(), 20);
  // Taken to full convergence, as var_sur_converged.py takes it.
  Entries full = ReadEntries("var_sur_converged.csv");
  for (int r = 0; r < 20; ++r) {
    EXPECT_CLOSE(e.b(r), (full["coef"][{r + 1, 1}]), Rel(1e-10)) << r;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_CLOSE(e.sigma(i, j), (full["sigma"][{i + 1, j + 1}]), Rel(1e-10));
    }
  EXPECT_CLOSE(VarLogLikelihood(201, e.L), (full["lnl"][{0, 0}]), Rel(1e-12));
  // gretl ends its iteration once the coefficients change by less than its
  // tolerance (13 rounds here), which leaves them some 1e-8 from the fixed
  // point; its variance is that of its last weighting, ours of ours.
  Entries ref = ReadEntries("var_sur.csv");
  const double n = ref["n"][{0, 0}];
  const std::vector<int> counts = built.system.regressorCounts();
  for (int r = 0; r < 20; ++r) {
    EXPECT_CLOSE(e.b(r), (ref["coef"][{GretlSystemIndex(r, counts, 2), 1}]), RelAbs(1e-6, 1e-10)) << r;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_CLOSE(e.sigma(i, j), (ref["sigma"][{i + 1, j + 1}]), Rel(1e-7));
    }
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 20; ++c) {
      const double scale = std::sqrt(e.V(r, r) * e.V(c, c)) / n;
      EXPECT_CLOSE(e.V(r, c) / n, (ref["vcv"][{GretlSystemIndex(r, counts, 2), GretlSystemIndex(c, counts, 2)}]),
                   RelAbs(1e-6, 1e-7 * scale))
          << r << "," << c;
    }
}

TEST(VarSurTest, AFactorWithAZeroOnItsDiagonalIsRefused) {
  const VarSystemResult built = BuildVarSystem(Spec(1, Intercept(202)));
  Eigen::MatrixXd L = Eigen::MatrixXd::Identity(3, 3);
  L(1, 1) = 0;
  const VarEstimate e = EstimateVarSurStep(built.system, L);
  EXPECT_EQ(e.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(e.failure, VarEstimateFailure::SingularFactor);
}

TEST(VarOlsTest, AnEquationWithDependentRegressorsFailsThere) {
  VarSpecification spec = Spec(1, Eigen::MatrixXd(202, 2));
  spec.deterministic.col(0).setOnes();
  spec.deterministic.col(1).setConstant(2.0);  // a second intercept
  const VarSystemResult built = BuildVarSystem(spec);
  const VarEstimate e = EstimateVarOls(built.system);
  EXPECT_EQ(e.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(e.failure, VarEstimateFailure::SingularMoments);
  EXPECT_EQ(e.failedAt, 0);
  // The weighted moments of the whole system are refused the same way.
  const VarEstimate sur = EstimateVarSurStep(built.system, Eigen::MatrixXd::Identity(3, 3));
  EXPECT_EQ(sur.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(sur.failure, VarEstimateFailure::SingularMoments);
}

TEST(VarFimlTest, VarianceOfTheFactorAgreesWithAnalyticScores) {
  const VarSystemResult built = BuildVarSystem(Spec(2, Intercept(201)));
  const VarEstimate e = EstimateVarOls(built.system);
  ASSERT_EQ(e.status, NumericStatus::Success);
  const VarFimlVariance f = FimlVarianceOfFactor(e.residuals, e.L);
  ASSERT_EQ(f.status, NumericStatus::Success);
  Entries ref = ReadEntries("var_fiml.csv");
  for (int k = 0; k < 6; ++k) {
    EXPECT_CLOSE(f.theta(k), (ref["theta"][{k + 1, 0}]), Rel(1e-12));
  }
  // A fourth-order difference with steps of 1e-3 of each element leaves a
  // truncation error near 1e-12 and a rounding error of the same order.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) {
      const double scale = std::sqrt(ref["W"][{r + 1, r + 1}] * ref["W"][{c + 1, c + 1}]);
      EXPECT_CLOSE(f.W(r, c), (ref["W"][{r + 1, c + 1}]), RelAbs(1e-10, 1e-10 * scale)) << r << "," << c;
    }
  EXPECT_CLOSE(f.logLikelihood, (ref["lnl"][{0, 0}]), Rel(1e-12));
}

TEST(VarFimlTest, OneSeriesGivesTheVarianceOfAStandardDeviation) {
  // With m = 1, theta is sigma and the scores are (u^2/sigma^2 - 1)/sigma;
  // their mean square is (m4/sigma^4 - 1)/sigma^2.
  Eigen::MatrixXd u(6, 1);
  u << 0.01, -0.02, 0.015, -0.005, 0.03, -0.03;
  Eigen::MatrixXd L(1, 1);
  L(0, 0) = std::sqrt(u.squaredNorm() / 6);
  const VarFimlVariance f = FimlVarianceOfFactor(u, L);
  ASSERT_EQ(f.status, NumericStatus::Success);
  const double s2 = L(0, 0) * L(0, 0);
  const double m4 = u.array().pow(4).mean();
  EXPECT_CLOSE(f.W(0, 0), 1.0 / ((m4 / (s2 * s2) - 1) / s2), Rel(1e-10));
  EXPECT_CLOSE(f.logLikelihood, 6 * (-std::log(L(0, 0)) - 0.5 - 0.5 * std::log(2 * std::numbers::pi)), Rel(1e-14));
  // A factor that is zero fails.
  L(0, 0) = 0;
  const VarFimlVariance z = FimlVarianceOfFactor(u, L);
  EXPECT_EQ(z.failure, VarFimlFailure::SingularFactor);
}

TEST(VarOrderTest, CriteriaOfEachOrderOnItsOwnSampleAgreeWithGretl) {
  // gretl's criteria carry the constant m (1 + ln 2 pi) of the likelihood
  // that ours leave out.
  const double shift = 3 * (1 + std::log(2 * std::numbers::pi));
  const auto rows = test::ReferenceNumberRows("var", "var_criteria.csv");
  ASSERT_EQ(rows.size(), 4u);
  std::vector<VarOrderCriteria> all;
  for (const auto& row : rows) {
    const int p = static_cast<int>(row[0]);
    const VarOrderCriteria c = ComputeVarOrderCriteria(Spec(p, Intercept(203 - p)));
    ASSERT_TRUE(c.computed());
    EXPECT_EQ(c.n, static_cast<int>(row[1]));
    EXPECT_CLOSE(c.akaike, row[3] - shift, Rel(1e-10)) << p;
    EXPECT_CLOSE(c.hannanQuinn, row[4] - shift, Rel(1e-10)) << p;
    EXPECT_CLOSE(c.schwarz, row[5] - shift, Rel(1e-10)) << p;
    all.push_back(c);
  }
  const VarBestOrders best = BestVarOrders(all);
  EXPECT_EQ(std::tie(best.akaike, best.hannanQuinn, best.schwarz), std::make_tuple(3, 3, 1));
}

TEST(VarOrderTest, AnOrderWithoutCriteriaNeverWins) {
  std::vector<VarOrderCriteria> all(3);
  for (int v = 0; v < 3; ++v) {
    all[v].order = v + 1;
    all[v].status = NumericStatus::Success;
    all[v].akaike = all[v].hannanQuinn = all[v].schwarz = -1.0 - v;
  }
  all[2].status = NumericStatus::NumericalIssue;  // its criteria stay as they were set: not computed
  all[2].akaike = -100;
  VarBestOrders best = BestVarOrders(all);
  EXPECT_EQ(best.akaike, 2);
  for (auto& c : all) c.status = NumericStatus::NumericalIssue;
  best = BestVarOrders(all);
  EXPECT_EQ(std::tie(best.akaike, best.hannanQuinn, best.schwarz), std::make_tuple(0, 0, 0));

  // A deterministic block with a column of zeros: X'X is singular.
  const VarOrderCriteria c = ComputeVarOrderCriteria(Spec(1, Eigen::MatrixXd::Zero(202, 1)));
  EXPECT_EQ(c.status, NumericStatus::NumericalIssue);
  EXPECT_FALSE(c.computed());
}

}  // namespace
}  // namespace tav
