// The GARCH side of the WSICM test: the variances and their start-up, the
// derivatives against central differences of the variances, the scores and
// the quasi-Newton step, and the readers of the two hand-over files.
#include "num/icm/garch_wsicm_model.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::RelAbs;

Eigen::VectorXd Series() {
  Eigen::VectorXd y(12);
  y << .3, -1.2, .8, 2.1, -.4, .05, -1.7, .9, 1.3, -.2, .6, -2.2;
  return y;
}

TEST(GarchWsicmModel, VariancesStartAtTheStationaryLevelOfTheMeanDeviation) {
  const Eigen::VectorXd y = Series();
  const double ybar = y.mean();
  GarchWsicmModel m{.25, .4, {.2, 0, .1}, {.3, .15}};
  const Eigen::VectorXd v = GarchVariances(y, m);
  const double s0 = (ybar - m.mu) * (ybar - m.mu);
  EXPECT_CLOSE(v(0), (.4 + s0 * .3) / (1 - .45), RelAbs(1e-15, 0));
  // t = 3 (index 2): lags 1 and 2 in the sample, lag 3 before it; variances
  // before the sample are V(1).
  const double e = [&](int i) { return (y(i) - m.mu) * (y(i) - m.mu); }(1);
  EXPECT_CLOSE(v(2), .4 + .2 * e + 0 + .1 * s0 + .3 * v(1) + .15 * v(0), RelAbs(1e-15, 0));

  // mu at the mean: no start-up deviation; q = 0: no lagged variances.
  GarchWsicmModel arch{ybar, .5, {.3}, {}};
  const Eigen::VectorXd va = GarchVariances(y, arch);
  EXPECT_EQ(va(0), .5);
  EXPECT_CLOSE(va(5), .5 + .3 * (y(4) - ybar) * (y(4) - ybar), RelAbs(1e-15, 0));
  const Eigen::MatrixXd d = VarianceDerivatives(va, y, arch);
  EXPECT_EQ(d.cols(), 3);
  EXPECT_EQ(d(0, 0), 0);
}

// dV/d theta with theta = (mu, ln delta, ln beta, ln gamma), by central
// differences of GarchVariances.
TEST(GarchWsicmModel, DerivativesAgreeWithDifferencesOfTheVariances) {
  const Eigen::VectorXd y = Series();
  const GarchWsicmModel m{.25, .4, {.2, 0, .1}, {.3, .15}};
  const Eigen::VectorXd v = GarchVariances(y, m);
  const Eigen::MatrixXd d = VarianceDerivatives(v, y, m);
  ASSERT_EQ(d.cols(), 7);
  const double h = 1e-6;
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    if (k == 3) {
      // beta(2) = 0 is a lag left out: no column from the second row on.
      EXPECT_TRUE(d.col(k).tail(11).isZero(0));
      continue;
    }
    auto shifted = [&](double step) {
      GarchWsicmModel s = m;
      if (k == 0) s.mu += step;
      if (k == 1) s.delta *= std::exp(step);
      if (k >= 2 && k <= 4) s.beta[static_cast<std::size_t>(k - 2)] *= std::exp(step);
      if (k >= 5) s.gamma[static_cast<std::size_t>(k - 5)] *= std::exp(step);
      return GarchVariances(y, s);
    };
    const Eigen::VectorXd numeric = (shifted(h) - shifted(-h)) / (2 * h);
    for (int t = 0; t < 12; ++t) EXPECT_CLOSE(d(t, k), numeric(t), RelAbs(1e-7, 1e-9)) << "t " << t;
  }
}

TEST(GarchWsicmModel, QuasiNewtonStepKeepsLeftOutLagsAndMovesTowardTheScores) {
  const Eigen::VectorXd y = Series();
  const GarchWsicmModel m{.25, .4, {.2, 0}, {.3}};
  const Eigen::VectorXd v = GarchVariances(y, m);
  const Eigen::MatrixXd d = VarianceDerivatives(v, y, m);
  const Eigen::MatrixXd s = GarchScores(y, d, v, m.mu);
  // Score of mu by hand for one row.
  const double r = (y(4) - m.mu) / v(4);
  EXPECT_CLOSE(s(4, 0), d(4, 0) * (r * r - 1 / v(4)) / 2 + r, RelAbs(1e-15, 0));
  const QuasiNewtonOutcome step = QuasiNewtonStep(s, m);
  ASSERT_EQ(step.status, NumericStatus::Success);
  EXPECT_EQ(step.model.beta[1], 0.0);
  EXPECT_GT(step.model.delta, 0);
  EXPECT_GT(step.model.beta[0], 0);

  // The step solves B c = e over the active columns 0, 1, 2 and 4.
  const std::vector<int> cols{0, 1, 2, 4};
  Eigen::MatrixXd b(4, 4);
  Eigen::VectorXd e(4);
  for (int i = 0; i < 4; ++i) {
    e(i) = s.col(cols[i]).mean();
    for (int k = 0; k < 4; ++k) b(i, k) = s.col(cols[i]).dot(s.col(cols[k])) / 12;
  }
  const Eigen::VectorXd c = b.ldlt().solve(e);
  EXPECT_CLOSE(step.model.mu, m.mu + c(0), RelAbs(1e-9, 1e-12));
  EXPECT_CLOSE(std::log(step.model.delta), std::log(m.delta) + c(1), RelAbs(1e-9, 1e-12));
  EXPECT_CLOSE(std::log(step.model.gamma[0]), std::log(.3) + c(3), RelAbs(1e-9, 1e-12));

  // A score column of zeros makes the outer product singular.
  Eigen::MatrixXd flat = s;
  flat.col(1).setZero();
  EXPECT_EQ(QuasiNewtonStep(flat, m).status, NumericStatus::NumericalIssue);
}

TEST(GarchWsicmModel, ModelsThatCannotBeTestedAreNamed) {
  EXPECT_EQ(CheckGarchWsicmModel({0, .4, {.2}, {.3}}), GarchModelFault::None);
  EXPECT_EQ(CheckGarchWsicmModel({0, .4, {}, {.3}}), GarchModelFault::NoArchTerm);
  EXPECT_EQ(CheckGarchWsicmModel({0, 0, {.2}, {.3}}), GarchModelFault::DeltaNotPositive);
  EXPECT_EQ(CheckGarchWsicmModel({0, .4, {-.2}, {.3}}), GarchModelFault::NegativeCoefficient);
  EXPECT_EQ(CheckGarchWsicmModel({0, .4, {.2}, {.6, .4}}), GarchModelFault::GammaSumNotBelowOne);
  EXPECT_EQ(CheckGarchWsicmModel({std::nan(""), .4, {.2}, {}}), GarchModelFault::NotFinite);
}

TEST(GarchWsicmModel, Label) {
  EXPECT_EQ(GarchModelLabel(1, 0), "ARCH(1)");
  EXPECT_EQ(GarchModelLabel(2, 1), "GARCH(2,1)");
}

}  // namespace
}  // namespace tav
