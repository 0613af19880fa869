// Correlations, Q statistics and partial autocorrelations, checked against R
// (tests/reference/descriptive/correlogram.R: acf, Box.test, lm per order),
// against one least-squares regression per order on a long series (the
// recurrence over the orders must not drift), and on the inputs that have no
// correlogram.
#include "num/timeseries/correlogram.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::RelAbs;

TEST(Correlogram, AgreesWithR) {
  const auto input = test::ReferenceCells("descriptive", "correlogram_input.csv");
  std::vector<double> y, x;
  for (size_t i = 1; i < input.size(); ++i) {
    y.push_back(std::stod(input[i][0]));
    x.push_back(std::stod(input[i][1]));
  }
  ASSERT_EQ(y.size(), 240u);
  const auto ref = test::ReferenceCells("descriptive", "correlogram.csv");
  const int m = 24;
  ASSERT_EQ(ref.size(), static_cast<size_t>(m + 2));
  const Correlations autos = CrossCorrelations(y, y, m);
  const Correlations cross = CrossCorrelations(y, x, m);
  const QStatistics q = SampleAutocorrelationTests(y, m);
  const PartialAutocorrelations pac = ComputePartialAutocorrelations(y, m);
  ASSERT_EQ(autos.status, NumericStatus::Success);
  ASSERT_EQ(cross.status, NumericStatus::Success);
  ASSERT_EQ(q.status, NumericStatus::Success);
  ASSERT_EQ(pac.status, NumericStatus::Success);
  EXPECT_CLOSE(autos.r(0), 1.0, Abs(1e-14));
  EXPECT_CLOSE(cross.r(0), std::stod(ref[1][8]), RelAbs(1e-12, 1e-14));
  for (int j = 1; j <= m; ++j) {
    const auto& row = ref[static_cast<size_t>(j + 1)];
    SCOPED_TRACE("lag " + std::to_string(j));
    EXPECT_CLOSE(q.rho(j - 1), std::stod(row[1]), RelAbs(1e-12, 1e-14));
    EXPECT_CLOSE(q.boxPierce(j - 1), std::stod(row[2]), RelAbs(1e-12, 1e-12));
    EXPECT_CLOSE(q.ljungBox(j - 1), std::stod(row[3]), RelAbs(1e-12, 1e-12));
    EXPECT_CLOSE(pac.pac(j - 1), std::stod(row[4]), RelAbs(1e-10, 1e-12));
    EXPECT_CLOSE(pac.se(j - 1), std::stod(row[5]), RelAbs(1e-10, 1e-12));
    EXPECT_CLOSE(autos.r(j), std::stod(row[7]), RelAbs(1e-12, 1e-14));
    EXPECT_CLOSE(cross.r(j), std::stod(row[8]), RelAbs(1e-12, 1e-14));
    // R's pacf comes from the autocorrelations: close, not equal, to the regressions'.
    EXPECT_CLOSE(pac.pac(j - 1), std::stod(row[6]), Abs(0.02));
  }
}

TEST(Correlogram, SmallSeriesGivesTheTextbookValues) {
  const std::vector<double> y = {1, 2, 3, 4};
  const Correlations r = CrossCorrelations(y, y, 1);
  const QStatistics q = SampleAutocorrelationTests(y, 1);
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_CLOSE(r.r(1), 1.25 / 2.75, Abs(1e-15));
  EXPECT_CLOSE(q.rho(0), 0.25, Abs(1e-15));
  EXPECT_CLOSE(q.boxPierce(0), 0.25, Abs(1e-15));
  EXPECT_CLOSE(q.ljungBox(0), 0.5, Abs(1e-15));
}

// One regression per order, by least squares from scratch (Householder QR on
// the series shifted to mean zero, which the constant absorbs).
void DirectPac(const std::vector<double>& raw, int p, double& pac, double& se) {
  const int n = static_cast<int>(raw.size());
  double mean = 0;
  for (double v : raw) mean += v / n;
  std::vector<double> y(raw);
  for (double& v : y) v -= mean;
  Eigen::MatrixXd X(n - p, p + 1);
  Eigen::VectorXd Y(n - p);
  for (int t = p; t < n; ++t) {
    Y(t - p) = y[t];
    X(t - p, 0) = 1;
    for (int l = 1; l <= p; ++l) X(t - p, l) = y[t - l];
  }
  const Eigen::HouseholderQR<Eigen::MatrixXd> qr(X);
  const Eigen::VectorXd b = qr.solve(Y);
  const Eigen::MatrixXd R = qr.matrixQR().topRows(p + 1).triangularView<Eigen::Upper>();
  const Eigen::MatrixXd Rinv = R.triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(p + 1, p + 1));
  const Eigen::MatrixXd inv = Rinv * Rinv.transpose();
  const double rss = (Y - X * b).squaredNorm();
  pac = b(p);
  se = std::sqrt(inv(p, p)) * std::sqrt(rss / (n - p));
}

TEST(Correlogram, PartialAutocorrelationsOfManyOrdersMatchOneRegressionEach) {
  std::mt19937_64 engine(7);
  std::normal_distribution<double> normal;
  std::vector<double> y(4000);
  double a = 0, b = 0;
  for (double& v : y) {
    v = 1000 + 0.6 * a - 0.2 * b + normal(engine);
    b = a;
    a = v - 1000;
  }
  const int m = 300;
  const PartialAutocorrelations pac = ComputePartialAutocorrelations(y, m);
  ASSERT_EQ(pac.status, NumericStatus::Success);
  for (int p : {1, 2, 3, 50, 151, 299, 300}) {
    double direct = 0, se = 0;
    DirectPac(y, p, direct, se);
    SCOPED_TRACE("order " + std::to_string(p));
    EXPECT_CLOSE(pac.pac(p - 1), direct, RelAbs(1e-8, 1e-10));
    EXPECT_CLOSE(pac.se(p - 1), se, RelAbs(1e-8, 1e-10));
  }
  // A short series at the most orders it allows: the last regression has
  // one observation more than twice its coefficients, so the rows each
  // order drops weigh in every coefficient.
  std::vector<double> shortSeries(y.begin(), y.begin() + 61);
  const int most = 29;
  const PartialAutocorrelations edge = ComputePartialAutocorrelations(shortSeries, most);
  ASSERT_EQ(edge.status, NumericStatus::Success);
  for (int p : {1, 2, 14, 28, 29}) {
    double direct = 0, se = 0;
    DirectPac(shortSeries, p, direct, se);
    SCOPED_TRACE("short series, order " + std::to_string(p));
    EXPECT_CLOSE(edge.pac(p - 1), direct, RelAbs(1e-8, 1e-10));
    EXPECT_CLOSE(edge.se(p - 1), se, RelAbs(1e-8, 1e-10));
  }
  // A sine with a little noise is all but an autoregression of order two:
  // from order three on the regressions are ill-conditioned, and the
  // recursion must still give each regression's own coefficient.
  std::vector<double> sine;
  for (int t = 0; t < 40; ++t) sine.push_back(std::sin(0.3 * t) + 1e-3 * ((t * 7919) % 13));
  const PartialAutocorrelations nearSingular = ComputePartialAutocorrelations(sine, 8);
  ASSERT_EQ(nearSingular.status, NumericStatus::Success);
  for (int p = 1; p <= 8; ++p) {
    double direct = 0, se = 0;
    DirectPac(sine, p, direct, se);
    SCOPED_TRACE("near-singular series, order " + std::to_string(p));
    EXPECT_CLOSE(nearSingular.pac(p - 1), direct, RelAbs(1e-8, 1e-10));
    EXPECT_CLOSE(nearSingular.se(p - 1), se, RelAbs(1e-8, 1e-10));
  }
  // The transform's lagged sums against the plain ones.
  const Correlations fast = CrossCorrelations(y, y, 1000);
  ASSERT_EQ(fast.status, NumericStatus::Success);
  double mean = 0;
  for (double v : y) mean += v / 4000;
  for (int j : {1, 7, 999}) {
    double s = 0, sy = 0, sx = 0;
    for (int t = j; t < 4000; ++t) {
      s += (y[t] - mean) * (y[t - j] - mean);
      sy += (y[t] - mean) * (y[t] - mean);
      sx += (y[t - j] - mean) * (y[t - j] - mean);
    }
    EXPECT_CLOSE(fast.r(j), s / std::sqrt(sy * sx), Abs(1e-12));
  }
}

TEST(Correlogram, InputsWithoutACorrelogramAreRefused) {
  struct Case {
    std::vector<double> y;
    int m;
    CorrelogramFailure failure;
  };
  const std::vector<Case> cases = {
      {{}, 1, CorrelogramFailure::TooFewObservations},
      {{5}, 1, CorrelogramFailure::TooFewObservations},
      {{1, 2, 3}, 0, CorrelogramFailure::BadLagCount},
      {{1, 2, 3}, 3, CorrelogramFailure::TooFewObservations},
      {{2, 2, 2, 2, 2, 2, 2, 2}, 2, CorrelogramFailure::NoVariation},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 2, CorrelogramFailure::NoVariation},
      {{1, 2, NAN, 4, 5, 6, 7, 8}, 2, CorrelogramFailure::NonFinite},
  };
  for (const Case& c : cases) {
    const Correlations r = CrossCorrelations(c.y, c.y, c.m);
    const QStatistics q = SampleAutocorrelationTests(c.y, c.m);
    const PartialAutocorrelations p = ComputePartialAutocorrelations(c.y, c.m);
    EXPECT_NE(r.status, NumericStatus::Success);
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_NE(q.status, NumericStatus::Success);
    EXPECT_NE(p.status, NumericStatus::Success);
  }
  // A regressor that repeats another: the order is named as singular.
  const std::vector<double> alternating = {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1};
  const PartialAutocorrelations p = ComputePartialAutocorrelations(alternating, 2);
  EXPECT_EQ(p.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(p.singularOrder, 1);
}

// Series near the ends of the double range, each on a scale of its own:
// the correlations, Q statistics and partial autocorrelations are those of
// the plain series, where the plain sums overflowed (a "singularity") or
// vanished (no variation).
TEST(Correlogram, ExtremeSeriesHaveThePlainCorrelogram) {
  const auto input = test::ReferenceCells("descriptive", "correlogram_input.csv");
  std::vector<double> y, x;
  for (size_t i = 1; i < input.size(); ++i) {
    y.push_back(std::stod(input[i][0]));
    x.push_back(std::stod(input[i][1]));
  }
  const int m = 12;
  const Correlations cross = CrossCorrelations(y, x, m);
  const QStatistics q = SampleAutocorrelationTests(y, m);
  const PartialAutocorrelations pac = ComputePartialAutocorrelations(y, m);
  struct Case {
    double yScale, xScale;
  };
  for (const Case& c : {Case{1e200, 1e-300}, Case{1e-300, 1e300}, Case{1.7e306, 1}}) {
    SCOPED_TRACE(std::to_string(c.yScale) + " " + std::to_string(c.xScale));
    std::vector<double> ys, xs;
    for (size_t t = 0; t < y.size(); ++t) {
      ys.push_back(y[t] * c.yScale);
      xs.push_back(x[t] * c.xScale);
    }
    const Correlations cs = CrossCorrelations(ys, xs, m);
    const QStatistics qs = SampleAutocorrelationTests(ys, m);
    const PartialAutocorrelations ps = ComputePartialAutocorrelations(ys, m);
    ASSERT_EQ(cs.status, NumericStatus::Success);
    ASSERT_EQ(qs.status, NumericStatus::Success);
    ASSERT_EQ(ps.status, NumericStatus::Success);
    for (int j = 0; j <= m; ++j) EXPECT_CLOSE(cs.r(j), cross.r(j), RelAbs(1e-12, 1e-14)) << j;
    for (int j = 0; j < m; ++j) {
      EXPECT_CLOSE(qs.ljungBox(j), q.ljungBox(j), RelAbs(1e-12, 1e-12)) << j;
      EXPECT_CLOSE(ps.pac(j), pac.pac(j), RelAbs(1e-10, 1e-12)) << j;
      EXPECT_CLOSE(ps.se(j), pac.se(j), RelAbs(1e-10, 1e-12)) << j;
    }
  }
}

}  // namespace
}  // namespace tav
