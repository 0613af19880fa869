// The ARIMA generator's simulation: series filtered from given errors
// against a plain numpy re-implementation of the process
// (tests/reference/generator/arima_generator.py), the start values and the
// error laws on small hand cases, a fixed seed to the bit, the refusal of
// an overflow, and 10,000 observations estimated by the suite's own
// conditional least squares.
#include "num/generator/arima_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "num/timeseries/arima_cls.h"
#include "num/timeseries/arima_inference.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// A normal source that hands out the given values in turn.
std::function<double()> GivenNormals(const std::vector<double>& values) {
  auto next = std::make_shared<size_t>(0);
  return [values, next] { return values.at((*next)++); };
}

ArimaProcess ArimaProcessOf(int n, int r, std::vector<double> a, std::vector<double> b,
                            ArimaErrors errors = ArimaErrors::Normal) {
  return {errors, r, n, std::move(a), std::move(b)};
}

TEST(ArimaSimulation, SeriesFromGivenErrorsAgreeWithTheProcessWrittenOutInNumpy) {
  std::vector<double> u;
  for (const auto& row : test::ReferenceNumberRows("generator", "arima_simulation_input.csv")) u.push_back(row[0]);
  const auto cells = test::ReferenceCells("generator", "arima_simulation.csv");
  const auto rows = test::ReferenceNumberRows("generator", "arima_simulation.csv");
  const int n = static_cast<int>(rows.size());
  ASSERT_EQ(u.size(), static_cast<size_t>(2 * n + 2));
  // The cases of the script, in its column order.
  const std::vector<ArimaProcess> cases = {
      ArimaProcessOf(n, 0, {0.6, 0.5}, {0.4}),
      ArimaProcessOf(n, 1, {0.5, 0.3, -0.6}, {0.2, 0.5}),
      ArimaProcessOf(n, 0, {0.4, 0.6, -0.2, 0.3, 0.7}, {0.1, 0.2, -0.3, 0.4, 0.5}),
      ArimaProcessOf(n, 2, {0.8}, {}),
      ArimaProcessOf(n, 0, {0.9, 0.9, -0.5, 0.5}, {0.3, 0.25, -0.8}),
  };
  ASSERT_EQ(cells[0].size(), cases.size());
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(cells[0][c]);
    const ArimaSimulation s = SimulateArima(cases[c], GivenNormals(u));
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.y.size(), rows.size());
    for (size_t t = 0; t < rows.size(); ++t) EXPECT_CLOSE(s.y[t], rows[t][c], test::RelAbs(1e-12, 1e-12)) << t;
  }
}

TEST(ArimaSimulation, StartValuesAndTheBurnIn) {
  // u(-1), u(0), u(1), ..., u(2n) for n = 3: 8 draws.
  const std::vector<double> u = {0.5, -1.25, 2.0, 0.75, -0.5, 1.5, 3.0, -2.0};
  const auto at = [&](int t) { return u[static_cast<size_t>(t + 1)]; };
  // No factors: the last n errors.
  EXPECT_EQ(SimulateArima(ArimaProcessOf(3, 0, {}, {}), GivenNormals(u)).y, (std::vector<double>{1.5, 3.0, -2.0}));
  // A linear AR factor with coefficient 0 is no factor.
  EXPECT_EQ(SimulateArima(ArimaProcessOf(3, 0, {0.0}, {}), GivenNormals(u)).y, (std::vector<double>{1.5, 3.0, -2.0}));
  // An MA(1): y(1) reaches back to u(n).
  EXPECT_EQ(SimulateArima(ArimaProcessOf(3, 0, {}, {0.5}), GivenNormals(u)).y,
            (std::vector<double>{1.5 - 0.5 * -0.5, 3.0 - 0.5 * 1.5, -2.0 - 0.5 * 3.0}));
  // A random walk begins at u(0); u(-1) does not enter.
  double sum = at(0) + at(1) + at(2) + at(3);
  std::vector<double> walk;
  for (int t = 4; t <= 6; ++t) walk.push_back(sum += at(t));
  EXPECT_EQ(SimulateArima(ArimaProcessOf(3, 1, {}, {}), GivenNormals(u)).y, walk);
  // r = 2 starts from both raw errors: w(1) = 2u(0) - u(-1) + u(1), and on.
  std::vector<double> w = {at(-1), at(0)};
  for (int t = 1; t <= 6; ++t) w.push_back(2 * w[w.size() - 1] - w[w.size() - 2] + at(t));
  const ArimaSimulation twice = SimulateArima(ArimaProcessOf(3, 2, {}, {}), GivenNormals(u));
  for (size_t t = 0; t < 3; ++t) EXPECT_CLOSE(twice.y[t], w[t + 5], test::Rel(1e-15));
}

TEST(ArimaSimulation, CauchyErrorsAreRatiosNumeratorFirstAndAZeroDenominatorGivesTenToThe30) {
  // n = 2: six errors, twelve draws.
  const std::vector<double> draws = {1, 2, 1, -4, 3, 0.5, -1, 0, 2, -8, 5, 0};
  const ArimaSimulation s = SimulateArima(ArimaProcessOf(2, 0, {}, {}, ArimaErrors::Cauchy), GivenNormals(draws));
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.y, (std::vector<double>{0.25, 1e30}));
  EXPECT_EQ(s.maxAbs, 1e30);
  EXPECT_FALSE(s.large);  // exactly 1e30 is not above it
  const std::vector<double> negative = {1, 2, 1, -4, 3, 0.5, -1, 0, 2, -8, -5, 0};
  EXPECT_EQ(SimulateArima(ArimaProcessOf(2, 0, {}, {}, ArimaErrors::Cauchy), GivenNormals(negative)).y.back(), -1e30);
}

TEST(ArimaSimulation, OneSeedOneSeriesToTheBit) {
  const ArimaProcess process = ArimaProcessOf(500, 1, {0.5, 0.4, 0.3}, {-0.2, 0.6, 0.4}, ArimaErrors::Cauchy);
  const ArimaSimulation first = SimulateArima(process, 20261220u);
  const ArimaSimulation again = SimulateArima(process, 20261220u);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.y, again.y);
  EXPECT_NE(first.y, SimulateArima(process, 20261221u).y);
  // The seed feeds the polar normals of its uniform stream, in order.
  SeededUniform uniform(7u);
  PolarNormal polar;
  std::vector<double> normals;
  for (int i = 0; i < 12; ++i) normals.push_back(polar(uniform));
  EXPECT_EQ(SimulateArima(ArimaProcessOf(5, 0, {}, {}), 7u).y, std::vector<double>(normals.begin() + 7, normals.end()));
}

TEST(ArimaSimulation, LargeValuesAreFlaggedAndAnOverflowIsRefused) {
  const ArimaSimulation large = SimulateArima(ArimaProcessOf(500, 0, {1.1}, {}), 3u);
  ASSERT_TRUE(large.ok());
  EXPECT_TRUE(large.large);
  EXPECT_GT(large.maxAbs, 1e30);
  EXPECT_EQ(large.y.size(), 500u);
  // 2^2000 leaves the range of a double: no series, not one restarted from small values.
  const ArimaSimulation overflow = SimulateArima(ArimaProcessOf(1000, 0, {2.0}, {}), 3u);
  EXPECT_EQ(overflow.status, ArimaSimulationStatus::Overflow);
  EXPECT_TRUE(overflow.y.empty());
  EXPECT_EQ(SimulateArima(ArimaProcessOf(1000, 0, {}, {1e308, 1e308}), 3u).status, ArimaSimulationStatus::Overflow);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const ArimaProcess& bad :
       {ArimaProcessOf(50, 3, {}, {}), ArimaProcessOf(50, -1, {}, {}), ArimaProcessOf(1, 0, {}, {}),
        ArimaProcessOf(50, 0, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {}), ArimaProcessOf(50, 0, {}, {nan})})
    EXPECT_EQ(SimulateArima(bad, 3u).status, ArimaSimulationStatus::InvalidInput);
}

TEST(LagPolynomial, FactorsMultipliedOut) {
  struct Case {
    std::vector<double> c, expanded;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{0.5}, {-0.5}},
      {{0.5, 0.25}, {-1.0, 0.25}},
      {{0.5, 0.25, 0.5}, {-1.5, 0.75, -0.125}},
      {{0.5, 0.25, 0.5, 0.25}, {-2, 1.5, -0.5, 0.0625}},
      {{0.5, 0.25, 0.5, 0.25, 0.5}, {-2.5, 2.5, -1.25, 0.3125, -0.03125}},  // (1 - 0.5L)^5
  };
  for (const Case& k : cases) EXPECT_EQ(ExpandLagPolynomial(k.c), k.expanded) << k.c.size();
  EXPECT_EQ(LagFactors(std::vector<double>{1, 2, 3}), (std::vector<LagFactor>{{true, 1, 2}, {false, 3, 0}}));
}

TEST(LagPolynomial, CycleCoefficientGivesTheCycleOfMPeriods) {
  EXPECT_EQ(CycleCoefficient(10, 1), static_cast<double>(static_cast<float>(std::cos(2 * M_PI / 10))));
  EXPECT_CLOSE(CycleCoefficient(10, 1), 0.80901700258255, test::Abs(1e-14));
  EXPECT_CLOSE(CycleCoefficient(12, 0.81), 0.9 * std::cos(M_PI / 6), test::Rel(1e-7));
  EXPECT_CLOSE(CycleCoefficient(3, 1), -0.5, test::Rel(1e-7));  // the tangent's sign carries the cosine's
  EXPECT_EQ(CycleCoefficient(2, 1), -1.0);
  const double four = CycleCoefficient(4, 1);
  EXPECT_GT(four, 0.0);
  EXPECT_LT(four, 1e-16);
}

// The estimate of the ARMA coefficients and their standard errors from the
// conditional least squares of the ARIMA programs.
struct ArimaClsFit {
  std::vector<double> theta, se;
};

ArimaClsFit FitArmaByCls(const std::vector<double>& y, const ArmaLagLists& lags) {
  ArimaData data;
  data.y = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<long>(y.size()));
  data.x = Eigen::MatrixXd(data.y.size(), 0);
  data.sampleSize = static_cast<int>(y.size());
  data.lags = lags;
  ArimaEstimationOptions options;
  options.rules = {1e-12, 20000};
  const ArimaEstimate est = EstimateArimaCls(data, ArimaStartValues(data), options);
  EXPECT_EQ(est.ending, IterationEnding::Converged);
  const ArimaDerivatives d = ArimaFittedDerivatives(data, est.theta);
  std::vector<double> e;
  EXPECT_TRUE(ArimaResiduals(data, est.theta, lags.Count(), data.sampleSize, e).ok());
  const ArimaVariances v =
      ArimaVarianceMatrices(d.D, Eigen::Map<const Eigen::VectorXd>(e.data(), static_cast<long>(e.size())), est.rss);
  EXPECT_EQ(v.status, NumericStatus::Success);
  ArimaClsFit fit{est.theta, {}};
  for (long j = 0; j < v.V.rows(); ++j) fit.se.push_back(std::sqrt(v.V(j, j) / v.m));
  return fit;
}

TEST(ArimaSimulation, TenThousandObservationsGiveBackTheirParametersToTheEstimation) {
  // The estimation's filter reads [1 - f(1)L - f(2)L^2]y = [1 - g(1)L]e, so
  // a factor (1 - 2cL + dL^2) has f = (2c, -d) and (1 - bL) has g = b. A
  // difference of an integrated series is the ARMA part itself. With this
  // seed the six estimates lie 0.3 to 1.8 standard errors from the truth;
  // three standard errors leave room for another draw without admitting a
  // wrong sign or a factor read the wrong way round (a few tenths away).
  struct Case {
    std::string name;
    ArimaProcess process;
    ArmaLagLists lags;
    std::vector<double> truth;
  };
  const std::vector<Case> cases = {
      {"ARMA(2,1), complex AR roots",
       ArimaProcessOf(10000, 0, {0.5, 0.5}, {-0.4}),
       {{1, 2}, {}, {1}, {}},
       {1.0, -0.5, -0.4}},
      {"ARIMA(1,1,2)", ArimaProcessOf(10001, 1, {0.6}, {0.3, 0.4}), {{1}, {}, {1, 2}, {}}, {0.6, 0.6, -0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArimaSimulation s = SimulateArima(c.process, 20261220u);
    ASSERT_TRUE(s.ok());
    std::vector<double> y = s.y;
    if (c.process.r == 1) {
      for (size_t t = y.size() - 1; t > 0; --t) y[t] -= y[t - 1];
      y.erase(y.begin());
    }
    const ArimaClsFit fit = FitArmaByCls(y, c.lags);
    ASSERT_EQ(fit.theta.size(), c.truth.size());
    for (size_t j = 0; j < c.truth.size(); ++j) {
      EXPECT_LT(fit.se[j], 0.05) << j;
      EXPECT_LT(std::fabs(fit.theta[j] - c.truth[j]), 3 * fit.se[j])
          << "parameter " << j << ": " << fit.theta[j] << " (" << fit.se[j] << ")";
    }
  }
}

}  // namespace
}  // namespace tav
