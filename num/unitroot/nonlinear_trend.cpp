/*
 * Regresses the differences of a series on lagged differences, a constant and time polynomials,
 * and turns the fits into unit root statistics. RunNonlinearTrendTests drives the work: it checks
 * p and m against the two limit functions, has FitDifferenceModel make the nested fits, and
 * derives Wald, t, F and scaled level statistics from their coefficients and residual sums.
 * TTildeStatistic needs no fit and works on the series itself. The fits share one order of
 * coefficients, on which the index arithmetic of the callers rests. A failed step shows as the
 * singular flag of a fit or as an empty optional.
 */
#include "num/unitroot/nonlinear_trend.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>

#include "num/linalg/matrix_inversion.h"
#include "num/regression/time_polynomials.h"

namespace tav {
namespace {

// Every caller of the polynomials asks for orders up to 20, so that the
// coefficients are made once for a sample length.
constexpr int kLargestOrder = 20;

// The statistic column holds the numeric values of NonlinearTrendStatistic, so renumbering that
// enum would pair statistics with the wrong rows.
struct FractileRow {
  int statistic;
  int m;
  // Stored from index 0: F(i) is f[i - 1].
  std::array<double, 11> f;
};

// F(1)..F(11) of each row; F(2), F(3), F(4) are the fractiles at 0.025,
// 0.05, 0.10 and F(8), F(9), F(10) those at 0.90, 0.95, 0.975, the only
// ones used. Those six are the published values where the simulation in
// tests/reference/unitroot/nonparametric/table_check.py (n = 1000, 20000
// replications) agrees with them within three Monte Carlo errors, and the
// simulated values elsewhere; the others are as published.
constexpr FractileRow kFractiles[] = {
    {1, 1, {-29.7, -24.4, -21.5, -18.3, -13.5, -9.0, -5.9, -3.8, -2.7, -1.8, -1.0}},
    {1, 2, {-37.0, -30.0, -26.0, -22.4, -17.0, -11.6, -7.1, -4.1, -2.6, -1.4, 0.0}},
    {1, 3, {-46.2, -38.7, -34.7, -30.4, -24.5, -18.3, -13.6, -10.4, -8.5, -7.3, -6.1}},
    {1, 4, {-52.2, -44.7, -40.3, -35.5, -28.8, -21.8, -16.2, -11.7, -9.3, -7.4, -5.4}},
    {1, 5, {-61.1, -51.7, -47.4, -42.3, -35.6, -28.1, -21.9, -17.5, -15.4, -13.5, -11.8}},
    {1, 6, {-66.9, -57.5, -52.6, -47.4, -40.4, -32.3, -24.9, -19.9, -16.8, -14.4, -12.0}},
    {1, 7, {-74.8, -63.8, -59.2, -53.6, -46.9, -38.0, -30.8, -25.1, -22.3, -20.0, -17.3}},
    {1, 8, {-80.6, -69.6, -64.4, -59.0, -52.0, -42.4, -34.4, -27.9, -24.5, -21.9, -18.7}},
    {1, 9, {-88.9, -75.6, -70.8, -65.0, -58.2, -48.3, -39.9, -33.1, -29.8, -27.0, -24.0}},
    {1, 10, {-94.2, -80.9, -75.6, -70.2, -63.3, -52.8, -43.8, -36.6, -32.6, -29.6, -25.7}},
    {1, 11, {-101.8, -87.3, -81.5, -75.6, -69.3, -58.7, -48.9, -41.6, -37.6, -34.4, -30.9}},
    {1, 12, {-109.9, -93.0, -87.3, -80.8, -74.4, -63.2, -53.2, -44.6, -40.7, -37.3, -33.0}},
    {1, 13, {-117.0, -98.9, -92.8, -86.4, -80.3, -68.7, -58.4, -49.4, -45.6, -42.0, -38.1}},
    {1, 14, {-124.2, -104.0, -98.2, -91.4, -85.9, -73.5, -62.4, -52.7, -48.7, -44.8, -40.7}},
    {1, 15, {-130.2, -110.1, -103.8, -97.0, -91.8, -79.3, -67.6, -57.8, -53.2, -49.5, -45.4}},
    {1, 16, {-136.9, -115.8, -109.2, -102.1, -97.2, -83.8, -71.9, -61.0, -56.4, -52.4, -47.6}},
    {1, 17, {-144.9, -121.6, -114.5, -107.6, -102.6, -89.3, -77.2, -65.9, -61.2, -57.4, -51.8}},
    {1, 18, {-151.2, -126.6, -120.0, -112.7, -108.2, -94.5, -81.5, -69.5, -64.6, -60.5, -54.5}},
    {1, 19, {-157.5, -132.2, -125.3, -118.0, -114.3, -100.1, -87.1, -74.3, -69.2, -65.3, -59.8}},
    {1, 20, {-164.1, -137.5, -130.7, -123.1, -120.0, -105.0, -91.4, -77.7, -72.3, -67.8, -62.6}},
    {2, 1, {-4.20, -3.65, -3.41, -3.13, -2.69, -2.19, -1.69, -1.24, -0.93, -0.67, -0.32}},
    {2, 2, {-4.61, -4.08, -3.85, -3.54, -3.09, -2.49, -1.85, -1.20, -0.82, -0.47, -0.03}},
    {2, 3, {-5.01, -4.49, -4.25, -3.97, -3.60, -3.08, -2.59, -2.22, -1.99, -1.78, -1.47}},
    {2, 4, {-5.47, -4.90, -4.66, -4.36, -3.95, -3.38, -2.81, -2.26, -1.91, -1.59, -1.25}},
    {2, 5, {-5.82, -5.19, -4.95, -4.68, -4.32, -3.80, -3.32, -2.92, -2.70, -2.51, -2.19}},
    {2, 6, {-6.19, -5.52, -5.28, -5.00, -4.64, -4.09, -3.53, -3.03, -2.75, -2.42, -2.02}},
    {2, 7, {-6.47, -5.76, -5.53, -5.26, -4.95, -4.42, -3.92, -3.52, -3.29, -3.10, -2.72}},
    {2, 8, {-6.85, -6.06, -5.82, -5.55, -5.24, -4.67, -4.12, -3.65, -3.37, -3.12, -2.70}},
    {2, 9, {-7.10, -6.27, -6.06, -5.80, -5.49, -4.96, -4.45, -4.05, -3.83, -3.62, -3.20}},
    {2, 10, {-7.42, -6.53, -6.29, -6.05, -5.75, -5.20, -4.66, -4.21, -3.92, -3.68, -3.25}},
    {2, 11, {-7.74, -6.75, -6.50, -6.25, -6.02, -5.46, -4.95, -4.54, -4.30, -4.10, -3.65}},
    {2, 12, {-8.00, -7.00, -6.77, -6.50, -6.26, -5.70, -5.15, -4.69, -4.41, -4.17, -3.70}},
    {2, 13, {-8.24, -7.19, -6.95, -6.69, -6.50, -5.94, -5.41, -4.97, -4.74, -4.55, -4.09}},
    {2, 14, {-8.48, -7.42, -7.18, -6.91, -6.75, -6.16, -5.58, -5.11, -4.86, -4.64, -4.13}},
    {2, 15, {-8.75, -7.59, -7.36, -7.10, -6.96, -6.39, -5.83, -5.38, -5.15, -4.94, -4.41}},
    {2, 16, {-9.02, -7.82, -7.59, -7.31, -7.18, -6.58, -6.01, -5.52, -5.27, -5.04, -4.43}},
    {2, 17, {-9.27, -7.99, -7.74, -7.48, -7.38, -6.80, -6.25, -5.76, -5.54, -5.34, -4.74}},
    {2, 18, {-9.48, -8.19, -7.95, -7.69, -7.59, -7.00, -6.43, -5.88, -5.65, -5.44, -4.74}},
    {2, 19, {-9.70, -8.34, -8.10, -7.86, -7.82, -7.22, -6.64, -6.12, -5.89, -5.69, -5.13}},
    {2, 20, {-9.93, -8.54, -8.32, -8.05, -8.01, -7.41, -6.82, -6.24, -6.00, -5.77, -5.20}},
    {3, 1, {0.70, 0.95, 1.14, 1.40, 1.95, 2.89, 4.09, 5.32, 6.23, 7.12, 8.70}},
    {3, 2, {0.71, 0.90, 1.12, 1.36, 1.91, 2.73, 3.75, 4.70, 5.41, 6.07, 7.37}},
    {3, 3, {1.13, 1.43, 1.64, 1.88, 2.37, 3.11, 4.01, 4.82, 5.44, 6.07, 7.22}},
    {3, 4, {1.17, 1.46, 1.65, 1.90, 2.37, 3.06, 3.88, 4.63, 5.19, 5.69, 6.68}},
    {3, 5, {1.40, 1.69, 1.90, 2.13, 2.58, 3.22, 3.98, 4.64, 5.13, 5.59, 6.60}},
    {3, 6, {1.44, 1.75, 1.93, 2.17, 2.58, 3.19, 3.92, 4.51, 4.94, 5.35, 6.40}},
    {3, 7, {1.56, 1.89, 2.07, 2.30, 2.69, 3.28, 3.96, 4.50, 4.91, 5.27, 6.30}},
    {3, 8, {1.63, 1.92, 2.11, 2.34, 2.70, 3.27, 3.94, 4.43, 4.80, 5.16, 6.28}},
    {3, 9, {1.70, 2.04, 2.21, 2.42, 2.78, 3.35, 3.98, 4.42, 4.77, 5.10, 6.28}},
    {3, 10, {1.73, 2.08, 2.24, 2.45, 2.80, 3.34, 3.97, 4.35, 4.69, 5.00, 6.16}},
    {3, 11, {1.78, 2.15, 2.32, 2.53, 2.87, 3.40, 3.99, 4.35, 4.68, 4.97, 6.07}},
    {3, 12, {1.82, 2.18, 2.35, 2.55, 2.89, 3.41, 3.98, 4.32, 4.62, 4.93, 5.96}},
    {3, 13, {1.86, 2.26, 2.41, 2.60, 2.93, 3.43, 4.01, 4.31, 4.60, 4.90, 6.02}},
    {3, 14, {1.90, 2.29, 2.44, 2.62, 2.94, 3.44, 4.00, 4.27, 4.57, 4.83, 6.03}},
    {3, 15, {1.95, 2.33, 2.48, 2.66, 2.99, 3.47, 4.03, 4.27, 4.54, 4.81, 5.95}},
    {3, 16, {1.97, 2.36, 2.50, 2.68, 3.00, 3.48, 4.03, 4.23, 4.52, 4.76, 5.92}},
    {3, 17, {2.00, 2.39, 2.54, 2.71, 3.05, 3.51, 4.05, 4.23, 4.49, 4.74, 5.90}},
    {3, 18, {2.04, 2.41, 2.56, 2.72, 3.06, 3.52, 4.06, 4.20, 4.47, 4.71, 5.90}},
    {3, 19, {2.09, 2.45, 2.59, 2.76, 3.10, 3.55, 4.07, 4.20, 4.46, 4.69, 5.90}},
    {3, 20, {2.08, 2.45, 2.60, 2.77, 3.10, 3.56, 4.07, 4.19, 4.44, 4.68, 5.84}},
    {4, 3, {0.01, 0.04, 0.15, 0.58, 3.62, 15.71, 48.78, 103.75, 155.08, 209.93, 284.91}},
    {4, 4, {1.07, 2.68, 5.36, 10.80, 27.53, 59.70, 103.93, 159.87, 214.42, 282.55, 390.48}},
    {4, 5, {6.08, 11.29, 18.60, 30.15, 65.07, 129.69, 234.56, 379.62, 482.03, 593.60, 782.89}},
    {4, 6, {21.56, 32.67, 47.80, 71.16, 124.26, 209.21, 322.36, 480.96, 602.21, 734.87, 924.56}},
    {4, 7, {39.11, 57.84, 80.73, 114.81, 192.37, 320.27, 508.41, 748.54, 915.73, 1087.85, 1319.85}},
    {4, 8, {73.70, 109.04, 137.16, 183.91, 293.17, 444.19, 653.47, 904.25, 1085.57, 1293.19, 1523.59}},
    {4, 9, {110.93, 149.86, 195.59, 256.55, 388.99, 601.55, 877.40, 1211.77, 1469.01, 1724.69, 2072.58}},
    {4, 10, {157.62, 223.45, 280.57, 359.51, 516.41, 755.40, 1064.98, 1408.65, 1660.07, 1930.47, 2267.04}},
    {4, 11, {218.67, 291.15, 359.89, 455.50, 658.00, 962.58, 1362.23, 1802.19, 2122.98, 2408.68, 2804.26}},
    {4, 12, {310.71, 391.49, 481.32, 579.94, 824.46, 1143.02, 1560.35, 2054.16, 2383.19, 2718.76, 3157.06}},
    {4, 13, {382.70, 482.13, 572.57, 703.77, 995.85, 1389.86, 1886.60, 2468.23, 2873.84, 3303.38, 3823.09}},
    {4, 14, {505.88, 597.89, 732.07, 865.79, 1201.66, 1623.76, 2179.03, 2789.25, 3223.40, 3586.08, 4115.12}},
    {4, 15, {615.53, 708.84, 844.83, 1010.87, 1408.48, 1908.20, 2535.01, 3223.73, 3702.54, 4139.92, 4811.65}},
    {4, 16, {719.69, 866.19, 1021.36, 1221.82, 1595.50, 2153.62, 2821.49, 3558.54, 4049.82, 4532.37, 5146.51}},
    {4, 17, {854.40, 1016.91, 1191.48, 1393.05, 1858.41, 2475.33, 3222.22, 4074.68, 4694.55, 5219.46, 5827.69}},
    {4, 18, {993.78, 1210.53, 1399.42, 1638.15, 2106.64, 2779.70, 3589.90, 4438.50, 5088.56, 5692.19, 6446.98}},
    {4, 19, {1162.85, 1360.53, 1581.29, 1852.69, 2378.25, 3123.31, 4020.76, 5012.44, 5688.82, 6352.98, 7068.35}},
    {4, 20, {1321.74, 1557.10, 1789.70, 2111.24, 2694.86, 3495.29, 4423.32, 5485.28, 6200.62, 6877.68, 7778.51}},
};

}  // namespace

// Least squares through the normal equations. Callers find coefficients by position: the constant
// is at index p, or at p + 1 when the lagged level comes first, and the polynomials follow it. For
// n = 30, p = 2, m = 3 the auxiliary model has K = 1 + 2 + 1 + 3 = 7 coefficients and N = 27
// observations.
DifferenceFit FitDifferenceModel(const std::vector<double>& z, int p, int m, DifferenceModel model) {
  DifferenceFit fit;
  const int n = static_cast<int>(z.size());
  // Done before K is formed and m is checked, so that a null fit accepts whatever m it is given.
  if (model == DifferenceModel::Null) m = 0;
  const int level = model == DifferenceModel::Auxiliary ? 1 : 0;
  const int K = level + p + 1 + m;
  const int N = n - p - 1;
  fit.observations = N;
  fit.coefficients = K;
  // The early returns leave singular at its initial true, with only N and K filled in.
  if (p < 0 || m < 0 || m > kLargestOrder || N < 1) return fit;
  const DetrendedChebishevCoefficients cheb = ComputeDetrendedChebishevCoefficients(N, kLargestOrder);
  // Only a model with polynomials fails here. A null fit goes on even when the sample is too short
  // for them.
  if (m > 0 && cheb.status != NumericStatus::Success) return fit;
  // One row of regressors a column: X(., t - p - 2) for t = p+2..n.
  Eigen::MatrixXd X(K, N);
  Eigen::VectorXd y(N);
  // The earliest value read below is z[t - p - 2], which is z[0] at t = p + 2. A smaller first t
  // would read before the start of the series.
  for (int t = p + 2; t <= n; ++t) {
    const int c = t - p - 2;
    int r = 0;
    if (level == 1) X(r++, c) = z[t - 2];
    for (int j = 1; j <= p; ++j) X(r++, c) = z[t - j - 1] - z[t - j - 2];
    X(r++, c) = 1;
    // The polynomials run over 1..N of the effective sample, not over the t of the full series.
    for (int k = 1; k <= m; ++k) X(r++, c) = DetrChebPolValue(t - p - 1, k, cheb);
    y(c) = z[t - 1] - z[t - 2];
  }
  // Dividing by N makes V the inverse of a mean, so the estimated covariance of b is s2 V / N. The
  // statistics built on V therefore carry a factor N or sqrt(N), and dropping the division here
  // would change them.
  const Eigen::MatrixXd A = (X * X.transpose()) / N;
  const Eigen::VectorXd g = (X * y) / N;
  const std::optional<Eigen::MatrixXd> V = InvertPositiveDefinite(A);
  if (!V) return fit;
  const Eigen::VectorXd b = *V * g;
  const Eigen::VectorXd u = y - X.transpose() * b;
  const double mean = y.mean();
  fit.b.assign(b.data(), b.data() + K);
  // Copied element by element because V_at reads row by row, while Eigen matrices store their
  // columns one after another by default.
  fit.V.resize(static_cast<size_t>(K) * K);
  for (int i = 0; i < K; ++i)
    for (int j = 0; j < K; ++j)
      fit.V[static_cast<size_t>(i) * static_cast<size_t>(K) + static_cast<size_t>(j)] = (*V)(i, j);
  fit.ssr = u.squaredNorm();
  fit.sst = (y.array() - mean).square().sum();
  fit.residuals.assign(u.data(), u.data() + N);
  // Cleared only when the results above are in place.
  fit.singular = false;
  return fit;
}

// Builds the s2 V block of the chosen coefficients and inverts it. With one coefficient this is
// the square of its t value: b = 0.5, V = 2, s2 = 1 and N = 100 give 100 * 0.25 / 2 = 12.5. The
// negated comparison also refuses a NaN s2, and an index repeated in S makes the block singular.
std::optional<double> SubsetWaldStatistic(const DifferenceFit& fit, const std::vector<int>& S, double s2) {
  const int q = static_cast<int>(S.size());
  if (fit.singular || q == 0 || !(s2 > 0)) return std::nullopt;
  Eigen::MatrixXd M(q, q);
  Eigen::VectorXd b(q);
  for (int i = 0; i < q; ++i) {
    if (S[i] < 0 || S[i] >= fit.coefficients) return std::nullopt;
    b(i) = fit.b[S[i]];
    for (int j = 0; j < q; ++j) M(i, j) = s2 * fit.V_at(S[i], S[j]);
  }
  const std::optional<Eigen::MatrixXd> Minv = InvertPositiveDefinite(M);
  if (!Minv) return std::nullopt;
  return fit.observations * b.dot(*Minv * b);
}

// Searches the table row by row and picks six of the eleven entries. Statistic 1 with m = 1 gives
// -24.4, -21.5, -18.3, -3.8, -2.7, -1.8. A pair without a row, such as T-tilde with m = 2, falls
// through to nothing.
std::optional<std::array<double, 6>> AsymptoticFractiles(NonlinearTrendStatistic statistic, int m) {
  for (const FractileRow& row : kFractiles) {
    if (row.statistic == static_cast<int>(statistic) && row.m == m)
      return std::array<double, 6>{row.f[1], row.f[2], row.f[3], row.f[7], row.f[8], row.f[9]};
  }
  return std::nullopt;
}

// Weights the differences with the polynomials, removes from those sums the part explained by the
// polynomials' values at the two ends of the sample, and divides the squared length of the rest by
// a variance of the levels about the polynomials.
std::optional<double> TTildeStatistic(const std::vector<double>& z, int m) {
  const int n = static_cast<int>(z.size());
  const int N = n - 1;
  if (m < 1 || m > kLargestOrder || N < 2) return std::nullopt;
  const DetrendedChebishevCoefficients cheb = ComputeDetrendedChebishevCoefficients(N, kLargestOrder);
  if (cheb.status != NumericStatus::Success) return std::nullopt;
  // A[0] stays 0 and is not read later; B[0] is needed, since order 0 also counts in the variance.
  std::vector<double> A(m + 1, 0.0), B(m + 1, 0.0);
  double S = 0;
  for (int t = 2; t <= n; ++t) {
    const double dz = z[t - 1] - z[t - 2];
    for (int k = 0; k <= m; ++k) {
      const double P = DetrChebPolValue(t - 1, k, cheb);
      if (k > 0) A[k] += P * dz;
      B[k] += P * z[t - 1];
    }
    S += z[t - 1] * z[t - 1];
  }
  // The mean square of z(t) less the squared mean products with orders 0..m. This equals a
  // residual variance as long as the polynomials are orthonormal over the sample, that is (1/N)
  // sum P(j) P(k) is 1 for j = k and 0 otherwise. Being a difference of large numbers, it is
  // compared with S / N below rather than with 0; a series of zeros fails that test too.
  double sigma2 = S / N;
  for (int k = 0; k <= m; ++k) sigma2 -= (B[k] / N) * (B[k] / N);
  // Moments of the regression of A on the boundary vectors f1 and f2: a 2 x 2 matrix and its
  // right-hand side.
  double m11 = 0, m12 = 0, m22 = 0, e1 = 0, e2 = 0;
  std::vector<double> f1(m + 1), f2(m + 1);
  for (int k = 1; k <= m; ++k) {
    f1[k] = DetrChebPolValue(1, k, cheb);
    // One step beyond the sums above, whose argument ends at N.
    f2[k] = DetrChebPolValue(N + 1, k, cheb);
    m11 += f1[k] * f1[k];
    m12 += f1[k] * f2[k];
    m22 += f2[k] * f2[k];
    e1 += f1[k] * A[k];
    e2 += f2[k] * A[k];
  }
  const double det = m11 * m22 - m12 * m12;
  // Proportional boundary vectors (m = 1 always) leave det at rounding noise.
  if (!(std::fabs(det) > 1e-10 * m11 * m22) || !(sigma2 > 1e-14 * (S / N))) return std::nullopt;
  // The 2 x 2 system solved in closed form, which is why det has to be clear of zero first.
  const double c1 = (m22 * e1 - m12 * e2) / det;
  const double c2 = (-m12 * e1 + m11 * e2) / det;
  double T = 0;
  for (int k = 1; k <= m; ++k) {
    // What the two boundary vectors leave of A. With m = 2 and independent vectors nothing would
    // be left, as they span the whole plane.
    const double r = A[k] - c1 * f1[k] - c2 * f2[k];
    T += r * r;
  }
  const double value = T / sigma2;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Fills in the result step by step, so that after a failure the fits made so far are still there
// to inspect. The caller has to look at failure before using the statistics.
NonlinearTrendTests RunNonlinearTrendTests(const std::vector<double>& z, int p, int m, bool wald) {
  NonlinearTrendTests r;
  const int n = static_cast<int>(z.size());
  // The order limit also refuses a p that is too large, since it is then -1. It keeps m at or
  // below n - 2p - 4, which leaves the auxiliary fit N - K = n - 2p - 3 - m >= 1 degrees of
  // freedom, so the divisions by N - K below are defined.
  if (p < 0 || m < 1 || m > kLargestOrder || m > LargestNonlinearTrendOrder(n, p)) {
    r.failure = NonlinearTrendFailure::TooShort;
    return r;
  }
  // The same p for each fit gives them the same observations; otherwise their residual sums could
  // not be compared in the F statistic.
  r.null = FitDifferenceModel(z, p, 0, DifferenceModel::Null);
  if (wald) r.trend = FitDifferenceModel(z, p, m, DifferenceModel::NullWithTrend);
  r.auxiliary = FitDifferenceModel(z, p, m, DifferenceModel::Auxiliary);
  // Without the Wald tests the trend fit is never made and keeps singular = true, so it must not
  // be looked at.
  if (r.null.singular || (wald && r.trend.singular) || r.auxiliary.singular) {
    r.failure = NonlinearTrendFailure::Singular;
    return r;
  }
  const int N = r.null.observations;
  if (wald) {
    const double s2null = r.null.ssr / (N - r.null.coefficients);
    // For p < 2 the list stays empty. With p = 3 and j = 1, S is {1, 2}, the coefficients b(2) and
    // b(3).
    for (int j = 0; p >= 2 && j < p; ++j) {
      std::vector<int> S;
      for (int i = j; i < p; ++i) S.push_back(i);
      r.lagWald.push_back(SubsetWaldStatistic(r.null, S, s2null));
    }
    const double s2trend = r.trend.ssr / (N - r.trend.coefficients);
    // The polynomial coefficients start after the p lags and the constant. With p = 2, m = 3 and j
    // = 1, S is {4, 5}, the orders 2 and 3.
    for (int j = 0; j < m; ++j) {
      std::vector<int> S;
      for (int i = p + 1 + j; i < p + 1 + m; ++i) S.push_back(i);
      r.orderWald.push_back(SubsetWaldStatistic(r.trend, S, s2trend));
    }
  }
  const DifferenceFit& aux = r.auxiliary;
  const double s2 = aux.ssr / (N - aux.coefficients);
  // The coefficient over its standard error sqrt(V s2 / N). With N = 100, a = -0.2, V = 4 and s2 =
  // 1 this is 10 * -0.2 / 2 = -1.
  r.tValue = std::sqrt(static_cast<double>(N)) * aux.b[0] / std::sqrt(aux.V_at(0, 0) * s2);
  r.phi1 = 1;
  // Index 0 is the lagged level, so the lag coefficients are b[1]..b[p] here, not b[0]..b[p - 1]
  // as in the null fit.
  for (int j = 1; j <= p; ++j) r.phi1 -= aux.b[j];
  r.am = N * aux.b[0] / std::fabs(r.phi1);
  // The null model drops m + 1 terms of the auxiliary one, the level and the m polynomials, hence
  // the divisor.
  r.fm = (r.null.ssr - aux.ssr) / ((m + 1) * s2);
  if (m > 2) r.tTilde = TTildeStatistic(z, m);
  // A perfect fit (s2 = 0) or phi1 = 0 shows up here as an infinity or NaN instead of being tested
  // beforehand.
  if (!std::isfinite(r.tValue) || !std::isfinite(r.am) || !std::isfinite(r.fm) || (m > 2 && !r.tTilde))
    r.failure = NonlinearTrendFailure::Singular;
  return r;
}

// For n = 30 the three bounds are 14, 7 and 12, so the largest p is 7; for n = 60 they are 29, 37
// and 27, which gives 27. For n = 22 the result is -1.
int LargestNonlinearTrendLag(int n) {
  // N = n - p - 1 >= 22 for the polynomials, and with m = 2 at least one
  // observation more than the p + 4 coefficients of the auxiliary regression.
  return std::min({(n - 2) / 2, n - 23, (n - 6) / 2});
}

// For n = 60 and p = 27 this is 60 - 54 - 4 = 2; for n = 30 and p = 7 it is 12. A p outside the
// served range gives -1.
int LargestNonlinearTrendOrder(int n, int p) {
  if (p < 0 || p > LargestNonlinearTrendLag(n)) return -1;
  return std::min(kLargestOrder, n - 2 * p - 4);
}

// Fits the null model with p = 0, 1, 2 and so on, each on its own sample of n - p - 1
// observations, and stops at the first rise.
std::optional<int> ProposedNullLagOrder(const std::vector<double>& z, int criterion) {
  const int n = static_cast<int>(z.size());
  const int largest = LargestNonlinearTrendLag(n);
  double previous = 0;
  for (int p = 0; p <= largest; ++p) {
    const DifferenceFit fit = FitDifferenceModel(z, p, 0, DifferenceModel::Null);
    // A residual sum of 0 has no logarithm.
    if (fit.singular || !(fit.ssr > 0)) return std::nullopt;
    // At least 22, because p ends at n - 23 or sooner, so log(log(d)) is defined and positive.
    const double d = fit.observations;
    const double penalty = criterion == 1 ? 2.0 : criterion == 2 ? 2.0 * std::log(std::log(d)) : 2.0 * std::log(d);
    const double c = std::log(fit.ssr / d) + penalty * (p + 1) / d;
    // Values 1.00, 0.90, 0.95 for p = 0, 1, 2 return 1 without a look at p = 3, even if that were
    // lower. A tie goes on to the next p.
    if (p >= 1 && c > previous) return p - 1;
    previous = c;
  }
  // Reached when no rise was met, or when the loop did not run because n is too small.
  return largest < 0 ? std::nullopt : std::optional<int>(largest);
}

}  // namespace tav
