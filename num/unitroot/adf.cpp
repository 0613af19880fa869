/*
 * Fits the unit root test regression of the differences of z on the lagged level, p lagged
 * differences and the terms of the type, by least squares on averaged cross products. The inverse
 * moment matrix and residual variance it stores are what the Wald test of dropping lags reads
 * later, without the series. The criteria are computed apart, from a regression without the lagged
 * level.
 */
#include "num/unitroot/adf.h"

#include <Eigen/Dense>
#include <cmath>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

// Row t (from 1) of the test regression: z(t-1), the p lagged differences,
// 1 and t as the type has them.
void TestRow(std::span<const double> z, int type, int p, int t, Eigen::Ref<Eigen::VectorXd> x) {
  // Needs t of at least p + 2: the last lagged difference reads z(t-p-1), which must not fall
  // before observation 1.
  const auto Z = [&](int i) { return z[static_cast<size_t>(i - 1)]; };
  x(0) = Z(t - 1);
  for (int j = 1; j <= p; ++j) x(j) = Z(t - j) - Z(t - j - 1);
  if (type >= 2) x(p + 1) = 1;
  if (type == 3) x(p + 2) = t;
}

}  // namespace

int AdfLargestLag(int n, int type) {
  // n - p - 1 > p + type
  const int room = n - 2 - type;
  // With n = 20 and type = 2 the room is 16 and the lag 8, leaving N = 11 rows for k = 10
  // coefficients; a lag of 9 would leave 10 for 11. Negative room is caught first because integer
  // division would turn -1 / 2 into 0.
  return room < 0 ? -1 : room / 2;
}

AdfRegression AdfTestRegression(std::span<const double> z, int type, int p) {
  AdfRegression r;
  r.type = type;
  r.p = p;
  const int n = static_cast<int>(z.size());
  r.k = p + type;
  r.N = n - p - 1;
  if (r.N <= r.k) {
    r.failure = AdfFailure::TooFewObservations;
    return r;
  }
  const int k = r.k;
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(k, k);
  Eigen::VectorXd g = Eigen::VectorXd::Zero(k), x(k);
  double S2 = 0, S1 = 0;
  for (int t = p + 2; t <= n; ++t) {
    TestRow(z, type, p, t, x);
    const double dz = z[static_cast<size_t>(t - 1)] - z[static_cast<size_t>(t - 2)];
    M.selfadjointView<Eigen::Upper>().rankUpdate(x);
    g += x * dz;
    S2 += dz * dz;
    S1 += dz;
  }
  const double N = r.N;
  // Only the upper triangle was accumulated, so it is mirrored before the full matrix is used.
  M = M.selfadjointView<Eigen::Upper>();
  M /= N;
  g /= N;
  S2 /= N;
  S1 /= N;
  const std::optional<Eigen::MatrixXd> Mi = InvertPositiveDefinite(M);
  if (!Mi) {
    r.failure = AdfFailure::Singular;
    return r;
  }
  const Eigen::VectorXd b = *Mi * g;
  // The residuals themselves, not S2 - g'b, which cancels to noise in a
  // near-exact fit.
  double ssr = 0;
  for (int t = p + 2; t <= n; ++t) {
    TestRow(z, type, p, t, x);
    const double e = z[static_cast<size_t>(t - 1)] - z[static_cast<size_t>(t - 2)] - x.dot(b);
    ssr += e * e;
  }
  const double centred = S2 - S1 * S1;
  // The bound is relative to the sum of squared differences, so it does not depend on the units of
  // z. The negated comparison also stops a NaN.
  if (!(ssr > 1e-24 * N * S2)) {
    r.failure = AdfFailure::ExactFit;
    return r;
  }
  if (!(centred > 0)) {
    r.failure = AdfFailure::EqualDifferences;
    return r;
  }
  r.s2 = ssr / (N - k);
  r.r2 = 1 - ssr / N / centred;
  r.b.assign(b.data(), b.data() + k);
  r.Mi.resize(static_cast<size_t>(k) * static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) {
    // Mi inverts the averaged moments and is therefore N times the inverse of the plain cross
    // products, hence the factor sqrt(N).
    r.t.push_back(b(i) * std::sqrt(N) / std::sqrt((*Mi)(i, i) * r.s2));
    for (int j = 0; j < k; ++j)
      r.Mi[static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(j)] = (*Mi)(i, j);
  }
  return r;
}

// Tests jointly that the lags after q are zero, using their block of the coefficient covariance.
// With p = 4 and q = 1 it takes coefficients 2 to 4 and has 3 degrees of freedom. It needs q of at
// least 0, since coefficient 0 belongs to the lagged level.
AdfWald AdfLagReductionWald(const AdfRegression& r, int q) {
  AdfWald w;
  w.df = r.p - q;
  if (r.failure != AdfFailure::None || w.df <= 0) {
    w.singular = true;
    return w;
  }
  // The lags j = q + 1..p are coefficients j (a is 0).
  Eigen::MatrixXd A(w.df, w.df);
  Eigen::VectorXd bR(w.df);
  for (int i = 0; i < w.df; ++i) {
    const int ii = q + 1 + i;
    bR(i) = r.b[static_cast<size_t>(ii)];
    for (int j = 0; j < w.df; ++j)
      A(i, j) = r.Mi[static_cast<size_t>(ii) * static_cast<size_t>(r.k) + static_cast<size_t>(q + 1 + j)] * r.s2;
  }
  const std::optional<Eigen::MatrixXd> Ai = InvertPositiveDefinite(A);
  if (!Ai) {
    w.singular = true;
    return w;
  }
  w.W = r.N * bR.dot(*Ai * bR);
  return w;
}

AdfCriteria AdfNullCriteria(std::span<const double> z, int type, int q) {
  AdfCriteria c;
  const int n = static_cast<int>(z.size());
  // Under the null the highest deterministic term goes as well: type 3 keeps its constant but
  // loses the trend, type 2 loses the constant.
  const int k = q + (type == 3 ? 1 : 0);
  const int N = n - q - 1;
  if (N <= k) return c;
  const auto Z = [&](int i) { return z[static_cast<size_t>(i - 1)]; };
  // With k = 0 nothing is estimated and the residuals are the differences themselves.
  Eigen::VectorXd coef = Eigen::VectorXd::Zero(k), w(k);
  const auto row = [&](int t) {
    for (int j = 1; j <= q; ++j) w(j - 1) = Z(t - j) - Z(t - j - 1);
    if (type == 3) w(q) = 1;
  };
  if (k > 0) {
    Eigen::MatrixXd M = Eigen::MatrixXd::Zero(k, k);
    Eigen::VectorXd g = Eigen::VectorXd::Zero(k);
    for (int t = q + 2; t <= n; ++t) {
      row(t);
      M += w * w.transpose();
      g += w * (Z(t) - Z(t - 1));
    }
    const std::optional<Eigen::MatrixXd> Mi = InvertPositiveDefinite(M / N);
    if (!Mi) return c;
    coef = *Mi * (g / N);
  }
  double ssr = 0;
  for (int t = q + 2; t <= n; ++t) {
    double e = Z(t) - Z(t - 1);
    if (k > 0) {
      row(t);
      e -= w.dot(coef);
    }
    ssr += e * e;
  }
  const double s2 = ssr / (N - k);
  // A zero residual variance has no logarithm, so the criteria stay undefined.
  if (!(s2 > 0)) return c;
  const double L = std::log(s2);
  c.defined = true;
  c.ac = L + 2.0 * k / N;
  c.hq = L + 2.0 * k * std::log(std::log(static_cast<double>(N))) / N;
  c.sc = L + 2.0 * k * std::log(static_cast<double>(N)) / N;
  return c;
}

}  // namespace tav
