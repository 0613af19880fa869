// Conditional least squares of regressions with seasonal ARMA errors:
// estimates against R (tests/reference/arima/arima_cls.R: the same
// objective minimised by hand with optim, and arima(method = "CSS") where
// the objectives coincide), the variance matrices against lm's and
// sandwich's HC0 (variance_hc0.R), the forecast coefficients against
// statsmodels' arma2ar (forecast_coefficients.py), and the edges.
#include "num/timeseries/arima_cls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "num/core/not_a_number.h"
#include "num/timeseries/arima_forecast.h"
#include "num/timeseries/arima_inference.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

ArimaData WithIntercept(const std::vector<double>& y, int sample, ArmaLagLists lags, int season) {
  ArimaData d;
  d.y = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<long>(y.size()));
  d.x = Eigen::MatrixXd::Ones(d.y.size(), 1);
  d.sampleSize = sample;
  d.lags = std::move(lags);
  d.season = season;
  return d;
}

ArimaData Arma11() {
  return WithIntercept(test::ArimaReferenceColumns("arima_arma11_input.csv")[0], 300, {{1}, {}, {1}, {}}, 1);
}

ArimaData Airline() {
  const std::vector<double> level = test::ArimaReferenceColumns("arima_airline_input.csv")[0];
  std::vector<double> dy;
  for (size_t t = 1; t < level.size(); ++t) dy.push_back(level[t] - level[t - 1]);
  return WithIntercept(dy, static_cast<int>(dy.size()), {{}, {}, {1}, {1}}, 12);
}

ArimaEstimationOptions Tight() {
  ArimaEstimationOptions o;
  o.rules = {1e-15, 10000};
  o.restartImprovement = 1e-12;
  return o;
}

struct ArimaClsReference {
  std::string model, source;
  std::vector<double> theta;
  double rss;
};

std::vector<ArimaClsReference> References() {
  std::vector<ArimaClsReference> refs;
  for (const auto& row : test::ArimaReferenceCells("arima_cls.csv"))
    refs.push_back({row[0], row[1], {std::stod(row[2]), std::stod(row[3]), std::stod(row[4])}, std::stod(row[5])});
  return refs;
}

TEST(ArimaCls, EstimatesAgreeWithTheSameObjectiveMinimisedInR) {
  for (const ArimaClsReference& ref : References()) {
    SCOPED_TRACE(ref.model + " " + ref.source);
    const ArimaData data = ref.model == "arma11" ? Arma11() : Airline();
    const ArimaEstimate est = EstimateArimaCls(data, ArimaStartValues(data), Tight());
    ASSERT_EQ(est.ending, IterationEnding::Converged);
    EXPECT_EQ(est.status, NumericStatus::Success);
    // R's arima stops its own optim earlier: its estimates agree to five digits.
    const double tol = ref.source == "hand" ? 1e-6 : 2e-5;
    for (size_t j = 0; j < 3; ++j) EXPECT_CLOSE(est.theta[j], ref.theta[j], test::Abs(tol)) << "parameter " << j;
    EXPECT_CLOSE(est.rss, ref.rss, test::Rel(ref.source == "hand" ? 1e-10 : 1e-8));
    std::vector<double> work;
    // The inputs were written with 15 digits.
    EXPECT_CLOSE(ConditionalRss(data, ref.theta, 3, work), ref.rss, test::Rel(1e-12));
  }
}

TEST(ArimaCls, ObjectiveEdgesAndTheStagedStart) {
  const ArimaData data = Arma11();
  std::vector<double> work;
  // Bounds of the regression part only.
  EXPECT_EQ(ConditionalRss(data, std::vector<double>{2e15, 0, 0}, 3, work), kArimaRejected);
  EXPECT_LT(ConditionalRss(data, std::vector<double>{1e15, 50, -50}, 3, work), kArimaRejected * 10);
  // Without ARMA parameters in use: the plain regression residuals.
  double plain = 0;
  for (int t = 0; t < 300; ++t) plain += (data.y(t) - 2) * (data.y(t) - 2);
  EXPECT_CLOSE(ConditionalRss(data, std::vector<double>{2, 0.9, 0.9}, 1, work), plain, test::Rel(1e-15));
  // An explosive MA inverse overflows and is refused, not summed.
  EXPECT_EQ(ConditionalRss(data, std::vector<double>{2, 0, 30}, 3, work), kArimaRejected);

  // The staged start hands the runs 2 then 3 parameters, then full runs.
  std::vector<int> inUse;
  ArimaEstimationOptions o;
  o.runStarted = [&](int k, std::span<const double>, bool) { inUse.push_back(k); };
  const ArimaEstimate est = EstimateArimaCls(data, ArimaStartValues(data), o);
  ASSERT_GE(inUse.size(), 3u);
  EXPECT_EQ(inUse[0], 2);
  EXPECT_EQ(inUse[1], 3);
  EXPECT_EQ(inUse[2], 3);
  EXPECT_NE(est.ending, IterationEnding::InvalidInput);
}

TEST(ArimaCls, AnIterationLimitIsNeverReportedAsConverged) {
  const ArimaData data = Airline();
  ArimaEstimationOptions o;
  o.rules = {1e-15, 3};
  const ArimaEstimate est = EstimateArimaCls(data, ArimaStartValues(data), o);
  EXPECT_EQ(est.ending, IterationEnding::IterationLimit);
  EXPECT_EQ(est.status, NumericStatus::NoConvergence);
  EXPECT_EQ(EstimateArimaCls(data, {0.0}, o).ending, IterationEnding::InvalidInput);
}

TEST(ArimaInference, VarianceMatricesAreTheOlsAndHc0MatricesOfTheDerivatives) {
  const auto in = test::ArimaReferenceColumns("variance_hc0_input.csv");
  const auto ref = test::ArimaReferenceColumns("variance_hc0.csv");
  const long m = static_cast<long>(in[0].size());
  Eigen::MatrixXd D(m, 3);
  Eigen::VectorXd u(m);
  double rss = 0;
  for (long t = 0; t < m; ++t) {
    for (long j = 0; j < 3; ++j) D(t, j) = in[static_cast<size_t>(j)][static_cast<size_t>(t)];
    u(t) = in[3][static_cast<size_t>(t)];
    rss += u(t) * u(t);
  }
  const ArimaVariances v = ArimaVarianceMatrices(D, u, rss);
  ASSERT_EQ(v.status, NumericStatus::Success);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const size_t k = static_cast<size_t>(3 * i + j);
      EXPECT_CLOSE(v.V(i, j) / m, ref[0][k], test::RelAbs(1e-10, 1e-14));
      EXPECT_CLOSE(v.W(i, j) / m, ref[1][k], test::RelAbs(1e-10, 1e-14));
    }
  // A zero derivative column makes A singular.
  D.col(2).setZero();
  EXPECT_EQ(ArimaVarianceMatrices(D, u, rss).status, NumericStatus::NumericalIssue);
}

TEST(ArimaInference, DerivativesOfTheFittedValues) {
  ArimaData data = Arma11();
  const std::vector<double> theta = {2.1, 0.55, -0.37};
  const ArimaDerivatives d = ArimaFittedDerivatives(data, theta);
  ASSERT_EQ(d.status, NumericStatus::Success);
  // Against a five-point difference of the fitted values.
  for (size_t j = 0; j < 3; ++j) {
    const double h = 1e-3;
    std::vector<std::vector<double>> g(4);
    const double steps[] = {-2 * h, -h, h, 2 * h};
    for (size_t s = 0; s < 4; ++s) {
      std::vector<double> p = theta;
      p[j] += steps[s];
      ASSERT_TRUE(ArimaFittedValues(data, p, 3, g[s]).ok());
    }
    for (int t = 0; t < 300; t += 37) {
      const size_t i = static_cast<size_t>(t);
      const double five = (g[0][i] - 8 * g[1][i] + 8 * g[2][i] - g[3][i]) / (12 * h);
      EXPECT_CLOSE(d.D(t, static_cast<long>(j)), five, test::Abs(1e-6)) << j << " " << t;
    }
  }
  // Fitted values that overflow on the plus side at every step down to
  // what double precision resolves leave the quotient of the minus side
  // alone, rather than one of a step so small that it is noise; overflows
  // on both sides fail the derivatives there.
  ArimaData edge;
  edge.y = Eigen::VectorXd(3);
  edge.y << -1.7e308, std::numeric_limits<double>::max(), 1.0;
  edge.x.resize(3, 0);
  edge.sampleSize = 3;
  edge.lags = {{1}, {}, {}, {}};
  const ArimaDerivatives oneSided = ArimaFittedDerivatives(edge, std::vector<double>{0.0});
  ASSERT_EQ(oneSided.status, NumericStatus::Success);
  std::vector<double> g;
  ASSERT_TRUE(ArimaFittedValues(edge, std::vector<double>{0.0}, 1, g).ok());
  ASSERT_EQ(oneSided.D.rows(), static_cast<Eigen::Index>(g.size()));
  EXPECT_TRUE(oneSided.D.allFinite());
  edge.y << 1.7e308, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max();
  const ArimaDerivatives floor = ArimaFittedDerivatives(edge, std::vector<double>{0.0});
  EXPECT_EQ(floor.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(floor.failedParameter, 0);
  // Fitted values that overflow fail the derivatives.
  data.y(5) = 1.7e308;
  data.y(6) = -1.7e308;
  const ArimaDerivatives bad = ArimaFittedDerivatives(data, std::vector<double>{0, 0.5, 0.0});
  EXPECT_EQ(bad.status, NumericStatus::NumericalIssue);
}

TEST(ArimaForecast, CoefficientsEqualArma2ar) {
  const auto ref = test::ArimaReferenceColumns("forecast_coefficients.csv");
  struct Case {
    std::vector<double> arma;
    ArmaLagLists lags;
    int s;
  };
  const std::vector<Case> cases = {
      {{0.6, -0.3}, {{1}, {}, {1}, {}}, 1},
      {{0.4, 0.6}, {{}, {}, {1}, {1}}, 12},
      {{0.5, -0.2, 0.3, 0.25, -0.4}, {{1, 3}, {1}, {2}, {1}}, 4},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    const ForecastCoefficients f = ArimaForecastCoefficients(cases[c].arma, cases[c].lags, cases[c].s, 40);
    ASSERT_EQ(f.status, NumericStatus::Success);
    ASSERT_EQ(f.a.size(), 40u);
    for (size_t j = 0; j < 40; ++j) EXPECT_CLOSE(f.a[j], ref[c][j], test::RelAbs(1e-12, 1e-15)) << c << " " << j;
  }
  // AR lag 1 and seasonal AR lag 1 with s = 12.
  const ForecastCoefficients p = ArimaForecastCoefficients(std::vector<double>{0.5, 0.8}, {{1}, {1}, {}, {}}, 12, 14);
  EXPECT_DOUBLE_EQ(p.a[0], 0.5);
  EXPECT_DOUBLE_EQ(p.a[11], 0.8);
  EXPECT_DOUBLE_EQ(p.a[12], -0.4);
  // An MA root inside the unit circle overflows on a long horizon.
  EXPECT_EQ(ArimaForecastCoefficients(std::vector<double>{3.0}, {{}, {}, {1}, {}}, 1, 2000).status,
            NumericStatus::NumericalIssue);
}

TEST(ArimaForecast, RecursiveForecastsUseNoRealizationAfterTheSample) {
  std::vector<double> y = {1, 2, 0.5, 1.5, 3, 2.5, 7, kNaN};
  ArimaData data = WithIntercept(y, 5, {{1}, {}, {}, {}}, 1);
  const std::vector<double> theta = {1.0, 0.5};
  const RecursiveForecasts f = ArimaRecursiveForecasts(data, theta);
  ASSERT_EQ(f.status, NumericStatus::Success);
  ASSERT_EQ(f.forecast.size(), 3u);
  // u(5) = 2, then halves.
  EXPECT_DOUBLE_EQ(f.forecast[0], 2.0);
  EXPECT_DOUBLE_EQ(f.forecast[1], 1.5);
  EXPECT_DOUBLE_EQ(f.forecast[2], 1.25);
  EXPECT_DOUBLE_EQ(f.realization[1], 7);
  EXPECT_TRUE(std::isnan(f.realization[2]));
  data.y(6) = -100;
  EXPECT_EQ(ArimaRecursiveForecasts(data, theta).forecast, f.forecast);
}

TEST(ArimaForecast, LevelsOfDifferencedForecasts) {
  // d = 1, last sample level 10; forecast differences 1, 2, 3; realized 2, -1, unknown.
  const std::vector<double> f = {1, 2, 3}, r = {2, -1, kNaN}, last = {10};
  const LevelForecasts multi = ForecastLevels(f, r, last, false);
  EXPECT_EQ(multi.forecast, (std::vector<double>{11, 13, 16}));
  const LevelForecasts one = ForecastLevels(f, r, last, true);
  // The previous actual level plus the forecast difference.
  EXPECT_EQ(one.forecast[0], 11);
  EXPECT_EQ(one.forecast[1], 14);
  EXPECT_EQ(one.forecast[2], 14);
  EXPECT_EQ(one.realization[0], 12);
  EXPECT_EQ(one.realization[1], 11);
  EXPECT_TRUE(std::isnan(one.realization[2]));
  // d = 2: last levels of z0 = 10 and z1 = 1; second differences forecast 1, 1.
  const LevelForecasts two =
      ForecastLevels(std::vector<double>{1, 1}, std::vector<double>{0, 0}, std::vector<double>{10, 1}, false);
  EXPECT_EQ(two.forecast, (std::vector<double>{12, 15}));
}

TEST(ArimaForecast, OneStepStandardErrors) {
  Eigen::MatrixXd D(2, 2), W(2, 2);
  D << 1, 2, 0, 0;
  W << 4, 1, 1, 9;
  const std::vector<double> se = OneStepForecastStandardErrors(D, W, 10, 0.5);
  // d'Wd = 4 + 4 + 36 = 44.
  EXPECT_DOUBLE_EQ(se[0], std::sqrt(0.5 + 4.4));
  EXPECT_DOUBLE_EQ(se[1], std::sqrt(0.5));
  EXPECT_TRUE(std::isnan(OneStepForecastStandardErrors(D, -W, 10, 0.0)[0]));
}

}  // namespace
}  // namespace tav
