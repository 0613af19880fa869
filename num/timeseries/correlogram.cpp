#include "num/timeseries/correlogram.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <unsupported/Eigen/FFT>
#include <vector>

#include "num/core/power_of_two_scale.h"

namespace tav {
namespace {

bool AllFinite(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

// Every statistic here is free of the series' scale, so the series is
// first scaled by a power of two: the sums of squares of values near the
// largest doubles would overflow, those of values near the smallest vanish.
std::vector<double> Centred(std::span<const double> plain) {
  const std::vector<double> v = ScaledByPowerOfTwo(plain, PowerOfTwoExponent(plain));
  double mean = 0;
  for (double a : v) mean += a;
  mean /= static_cast<double>(v.size());
  std::vector<double> d(v.begin(), v.end());
  for (double& a : d) a -= mean;
  return d;
}

// A lagged product summed directly costs about a hundredth of a transform's
// step (the direct sums run in the vector unit, a transform's steps do not):
// up to the lag count where the two meet, the direct sums are the faster,
// and the more accurate.
constexpr double kTransformStepInProducts = 100;

}  // namespace

Eigen::VectorXd LaggedProductSums(std::span<const double> a, std::span<const double> b, int m) {
  const size_t n = a.size();
  Eigen::VectorXd s = Eigen::VectorXd::Zero(m + 1);
  if (n == 0 || m < 0) return s;
  const int top = std::min<int>(m, static_cast<int>(n) - 1);
  size_t size = 1;
  while (size < 2 * n) size <<= 1;
  if (static_cast<double>(n) * (top + 1) <= kTransformStepInProducts * static_cast<double>(size) * std::log2(size)) {
    const Eigen::Map<const Eigen::VectorXd> va(a.data(), static_cast<Eigen::Index>(n));
    const Eigen::Map<const Eigen::VectorXd> vb(b.data(), static_cast<Eigen::Index>(n));
    for (int d = 0; d <= top; ++d) {
      const Eigen::Index overlap = static_cast<Eigen::Index>(n) - d;
      s(d) = va.tail(overlap).dot(vb.head(overlap));
    }
    return s;
  }
  Eigen::FFT<double> fft;
  std::vector<double> pa(size, 0.0), pb(size, 0.0);
  std::copy(a.begin(), a.end(), pa.begin());
  std::copy(b.begin(), b.end(), pb.begin());
  std::vector<std::complex<double>> fa, fb;
  fft.fwd(fa, pa);
  fft.fwd(fb, pb);
  for (size_t i = 0; i < fa.size(); ++i) fa[i] *= std::conj(fb[i]);
  std::vector<double> c;
  fft.inv(c, fa);
  for (int d = 0; d <= top; ++d) s(d) = c[static_cast<size_t>(d)];
  return s;
}

Correlations CrossCorrelations(std::span<const double> y, std::span<const double> x, int m) {
  Correlations out;
  const int n = static_cast<int>(y.size());
  if (m < 1) return out;
  if (n < 2 || m >= n || x.size() != y.size()) {
    out.failure = CorrelogramFailure::TooFewObservations;
    return out;
  }
  if (!AllFinite(y) || !AllFinite(x)) {
    out.failure = CorrelogramFailure::NonFinite;
    return out;
  }
  const std::vector<double> cy = Centred(y), cx = Centred(x);
  const Eigen::VectorXd syx = LaggedProductSums(cy, cx, m);
  // Suffix sums of y^2 (t from j + 1) and prefix sums of x^2 (t up to n - j).
  std::vector<double> ySuffix(static_cast<size_t>(n) + 1, 0.0), xPrefix(static_cast<size_t>(n) + 1, 0.0);
  for (int t = n - 1; t >= 0; --t) ySuffix[t] = ySuffix[t + 1] + cy[t] * cy[t];
  for (int t = 0; t < n; ++t) xPrefix[t + 1] = xPrefix[t] + cx[t] * cx[t];
  out.r.resize(m + 1);
  for (int j = 0; j <= m; ++j) {
    const double count = n - j;
    const double sy = std::sqrt(ySuffix[j] / count), sx = std::sqrt(xPrefix[n - j] / count);
    if (sy < 1e-30 || sx < 1e-30) {
      out.failure = CorrelogramFailure::NoVariation;
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    out.r(j) = syx(j) / count / (sy * sx);
  }
  out.status = NumericStatus::Success;
  out.failure = CorrelogramFailure::None;
  return out;
}

QStatistics SampleAutocorrelationTests(std::span<const double> y, int m) {
  QStatistics out;
  const int n = static_cast<int>(y.size());
  if (m < 1) return out;
  if (n < 2 || m >= n) {
    out.failure = CorrelogramFailure::TooFewObservations;
    return out;
  }
  if (!AllFinite(y)) {
    out.failure = CorrelogramFailure::NonFinite;
    return out;
  }
  const std::vector<double> d = Centred(y);
  const Eigen::VectorXd s = LaggedProductSums(d, d, m);
  double T = 0;
  for (double a : d) T += a * a;
  if (!(T > 0)) {
    out.failure = CorrelogramFailure::NoVariation;
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.rho = s.segment(1, m) / T;
  out.boxPierce.resize(m);
  out.ljungBox.resize(m);
  double bp = 0, lb = 0;
  for (int i = 1; i <= m; ++i) {
    const double r2 = out.rho(i - 1) * out.rho(i - 1);
    bp += r2;
    lb += r2 / (n - i);
    out.boxPierce(i - 1) = n * bp;
    out.ljungBox(i - 1) = static_cast<double>(n) * (n + 2.0) * lb;
  }
  out.status = NumericStatus::Success;
  out.failure = CorrelogramFailure::None;
  return out;
}

PartialAutocorrelations ComputePartialAutocorrelations(std::span<const double> y, int m) {
  PartialAutocorrelations out;
  const int n = static_cast<int>(y.size());
  if (m < 1) return out;
  // The regression of order m needs more observations than coefficients.
  if (n < 2 || n - m < m + 2) {
    out.failure = CorrelogramFailure::TooFewObservations;
    return out;
  }
  if (!AllFinite(y)) {
    out.failure = CorrelogramFailure::NonFinite;
    return out;
  }
  // Centring on the full mean changes no centred moment and keeps the sums small.
  const std::vector<double> v = Centred(y);
  double c00 = 0;
  for (double a : v) c00 += a * a;
  if (!(c00 > 0)) {
    out.failure = CorrelogramFailure::NoVariation;
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  const double scale = c00;  // a pivot this far below the data's size is a singular matrix
  const Eigen::VectorXd A = LaggedProductSums(v, v, m + 1);  // A(d) = sum_s v(s) v(s + d)
  // v(t) with t counted from 1, as in the formulas.
  const auto V = [&](int t) { return v[static_cast<size_t>(t - 1)]; };

  // The regression of order p = k + 1 is, with s = t - 1, that of
  // f(s) = v(s + 1) on phi_k(s) = (1, v(s), ..., v(s - k + 1)) and
  // g(s) = v(s - k) over s = k + 1..n - 1. Order k keeps the forward and
  // backward coefficients a and b of f and g on phi_k over that window,
  // their residual sums E and B and cross product D, and the gains
  // w0 = P phi_k(k + 1) and w1 = P phi_k(n - 1) of the window's first and
  // last rows (P the inverse moment matrix of phi_k). Order k + 1 drops the
  // first row from the forward regression and the last row from the
  // backward one, borders each with the other's residual, and shifts: every
  // order costs a few passes over k numbers, not over a k x k matrix.
  Eigen::VectorXd a(m + 1), b(m + 1), w0(m + 1), w1(m + 1), phi0(m + 1), phi1(m + 1);
  Eigen::VectorXd na(m + 1), nb(m + 1), nw0(m + 1), nw1(m + 1), h(m + 1);
  double sumF = 0, sumG = 0;
  for (int s = 1; s <= n - 1; ++s) {
    sumF += V(s + 1);
    sumG += V(s);
  }
  const double N0 = n - 1;
  a(0) = sumF / N0;
  b(0) = sumG / N0;
  w0(0) = w1(0) = 1.0 / N0;
  double E = (c00 - V(1) * V(1)) - a(0) * sumF;
  double B = (c00 - V(n) * V(n)) - b(0) * sumG;
  double D = A(1) - a(0) * sumG;
  // tail(d) = sum of v(r) v(r + d) over r = n - q..n - d, the products of
  // lag d that order q's window leaves out; one more term a lag each order.
  Eigen::VectorXd tail = Eigen::VectorXd::Zero(m + 2);
  // prefix(r) = v(1) + ... + v(r).
  std::vector<double> prefix(static_cast<size_t>(n) + 1, 0.0);
  for (int t = 1; t <= n; ++t) prefix[t] = prefix[t - 1] + V(t);

  out.pac.resize(m);
  out.se.resize(m);
  const auto singular = [&](int order) {
    out.singularOrder = order;
    out.failure = CorrelogramFailure::None;
    out.status = NumericStatus::NumericalIssue;
    return out;
  };
  for (int k = 0;; ++k) {
    const int order = k + 1, size = k + 1;
    const double rss = E - D * D / B;
    // The moment matrix of (y(t), y(t - 1), ..., y(t - order)) is singular
    // when the last regressor or the dependent variable is explained.
    if (!(B > 1e-13 * scale) || !(E > 0) || !(rss * B / E > 1e-13 * scale)) return singular(order);
    out.pac(k) = D / B;
    out.se(k) = std::sqrt(1.0 / B) * std::sqrt(std::max(rss, 0.0) / (n - order));
    if (order == m) break;

    // The first and last rows of the window and their residuals.
    phi0(0) = phi1(0) = 1;
    for (int i = 1; i < size; ++i) {
      phi0(i) = V(k + 2 - i);
      phi1(i) = V(n - i);
    }
    const auto p0 = phi0.head(size), p1 = phi1.head(size);
    const double c0 = p0.dot(w0.head(size)), c1 = p1.dot(w1.head(size)), x01 = p1.dot(w0.head(size));
    const double rf0 = V(k + 2) - p0.dot(a.head(size)), rb0 = V(1) - p0.dot(b.head(size));
    const double rf1 = V(n) - p1.dot(a.head(size)), rb1 = V(n - 1 - k) - p1.dot(b.head(size));
    const double d0 = 1 - c0, d1 = 1 - c1;
    if (!(d0 > 1e-13) || !(d1 > 1e-13)) return singular(order + 1);

    // Forward: without the first row, bordered with the backward residual.
    const double E1 = E - rf0 * rf0 / d0, B1 = B - rb0 * rb0 / d0, D1 = D - rf0 * rb0 / d0;
    // Backward: without the last row, bordered with the forward residual.
    const double E2 = E - rf1 * rf1 / d1, B2 = B - rb1 * rb1 / d1, D2 = D - rf1 * rb1 / d1;
    if (!(B1 > 1e-13 * scale) || !(E2 > 1e-13 * scale)) return singular(order + 1);
    const double kappa = D1 / B1, lambda = D2 / E2;
    // The last row's backward residual without the first row, and the first
    // row's forward residual without the last.
    const double rbLast = rb1 + x01 * rb0 / d0, rfFirst = rf0 + x01 * rf1 / d1;
    const double gLast = rbLast / B1, gFirst = rfFirst / E2;
    for (int i = 0; i < size; ++i) {
      const double a1 = a(i) - w0(i) * rf0 / d0, b1 = b(i) - w0(i) * rb0 / d0;
      const double a2 = a(i) - w1(i) * rf1 / d1, b2 = b(i) - w1(i) * rb1 / d1;
      na(i) = a1 - kappa * b1;
      nw1(i) = w1(i) + w0(i) * x01 / d0 - gLast * b1;
      // (1, v(s - 1), ..., v(s - k), v(s)) shifted into (1, v(s), ..., v(s - k)).
      const int j = i == 0 ? 0 : i + 1;
      nb(j) = b2 - lambda * a2;
      nw0(j) = w0(i) + w1(i) * x01 / d1 - gFirst * a2;
    }
    na(size) = kappa;
    nw1(size) = gLast;
    nb(1) = lambda;
    nw0(1) = gFirst;
    E = E1 - kappa * D1;
    B = B2 - lambda * D2;
    a.head(size + 1) = na.head(size + 1);
    b.head(size + 1) = nb.head(size + 1);
    w0.head(size + 1) = nw0.head(size + 1);
    w1.head(size + 1) = nw1.head(size + 1);

    // D of order q = k + 1: sum over s = q + 1..n - 1 of the forward
    // residual times v(s - q), from the cross products of phi_q with v(s - q).
    const int q = k + 1;
    for (int d = 1; d <= q; ++d) tail(d) += V(n - q) * V(n - q + d);
    h(0) = prefix[n - 1 - q];
    for (int i = 0; i < q; ++i) h(i + 1) = A(q - i) - tail(q - i);
    D = A(q + 1) - a.head(q + 1).dot(h.head(q + 1));
  }
  out.status = NumericStatus::Success;
  out.failure = CorrelogramFailure::None;
  return out;
}

}  // namespace tav
