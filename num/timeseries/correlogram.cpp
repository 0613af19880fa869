#include "num/timeseries/correlogram.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <unsupported/Eigen/FFT>
#include <vector>

namespace tav {
namespace {

bool AllFinite(std::span<const double> v) {
  return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

std::vector<double> Centred(std::span<const double> v) {
  double mean = 0;
  for (double a : v) mean += a;
  mean /= static_cast<double>(v.size());
  std::vector<double> d(v.begin(), v.end());
  for (double& a : d) a -= mean;
  return d;
}

// Below this many lagged products the direct sums are cheaper than a transform.
constexpr double kDirectWork = 2.0e5;

// One pass over the lower triangle of the leading size x size block of G:
// each column first takes the rank-two update W W' left from the order
// before, then gives its share of Y = G X for the two columns of X. Reading
// the triangle once per order, not twice, halves the memory traffic that
// bounds the work at high orders.
void UpdateAndMultiply(Eigen::MatrixXd& G, int size, const Eigen::MatrixXd& W, const Eigen::MatrixXd& X,
                       Eigen::MatrixXd& Y) {
  Y.topRows(size).setZero();
  for (int j = 0; j < size; ++j) {
    const int count = size - j, below = count - 1;
    G.col(j).segment(j, count) += W(j, 0) * W.col(0).segment(j, count) + W(j, 1) * W.col(1).segment(j, count);
    const auto column = G.col(j).segment(j + 1, below);
    const double x0 = X(j, 0), x1 = X(j, 1);
    Y(j, 0) += G(j, j) * x0 + column.dot(X.col(0).segment(j + 1, below));
    Y(j, 1) += G(j, j) * x1 + column.dot(X.col(1).segment(j + 1, below));
    Y.col(0).segment(j + 1, below) += x0 * column;
    Y.col(1).segment(j + 1, below) += x1 * column;
  }
}

}  // namespace

Eigen::VectorXd LaggedProductSums(std::span<const double> a, std::span<const double> b, int m) {
  const size_t n = a.size();
  Eigen::VectorXd s = Eigen::VectorXd::Zero(m + 1);
  if (n == 0 || m < 0) return s;
  const int top = std::min<int>(m, static_cast<int>(n) - 1);
  if (static_cast<double>(n) * (top + 1) <= kDirectWork) {
    for (int d = 0; d <= top; ++d) {
      double sum = 0;
      for (size_t t = static_cast<size_t>(d); t < n; ++t) sum += a[t] * b[t - static_cast<size_t>(d)];
      s(d) = sum;
    }
    return s;
  }
  size_t size = 1;
  while (size < 2 * n) size <<= 1;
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
  const Eigen::VectorXd A = LaggedProductSums(v, v, m + 1);  // A(d) = sum_s v(s) v(s + d)
  std::vector<double> prefix(static_cast<size_t>(n) + 1, 0.0);
  for (int t = 0; t < n; ++t) prefix[t + 1] = prefix[t] + v[t];
  // y(t) with t counted from 1, as in the formulas.
  const auto Y = [&](int t) { return v[static_cast<size_t>(t - 1)]; };
  // Mean of y(t - l) over the window t = first..n.
  const auto WindowMean = [&](int first, int l) {
    return (prefix[n - l] - prefix[first - 1 - l]) / static_cast<double>(n - first + 1);
  };

  out.pac.resize(m);
  out.se.resize(m);
  // G: the inverse of the centred moment matrix of (y(t), y(t-1), ..., y(t-p))
  // over t = p + 1..n; order 0 is the variance sum of y itself.
  Eigen::MatrixXd G = Eigen::MatrixXd::Zero(m + 1, m + 1);
  double c00 = 0;
  for (double a : v) c00 += a * a;
  if (!(c00 > 0)) {
    out.failure = CorrelogramFailure::NoVariation;
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  G(0, 0) = 1.0 / c00;
  Eigen::VectorXd u(m + 1), c(m + 1);
  Eigen::MatrixXd uc(m + 1, 2), Guc(m + 1, 2);
  // The rank-two update that the leading block still owes (applied in the next pass).
  Eigen::MatrixXd pending = Eigen::MatrixXd::Zero(m + 1, 2);
  // tail(d) = sum of y(s) y(s + d) over s = n - p..n - d: the lagged products
  // that order p's window leaves out; one more term a lag at each order.
  Eigen::VectorXd tail = Eigen::VectorXd::Zero(m + 2);
  const double scale = c00;  // a pivot this far below the data's size is a singular matrix
  for (int p = 0; p < m; ++p) {
    const int size = p + 1;
    for (int d = 0; d <= p; ++d) tail(d) += Y(n - p) * Y(n - p + d);
    const double N = n - p;  // observations of order p: t = p + 1..n
    // Drop the row t = p + 1 from order p's moments (a rank-one downdate) and
    // border with y(t - p - 1) over t = p + 2..n, in one pass over G for the
    // products and one for the update.
    for (int l = 0; l <= p; ++l) u(l) = Y(p + 1 - l) - WindowMean(p + 1, l);
    const int first = p + 2;
    const double N1 = n - p - 1;
    const double newMean = WindowMean(first, p + 1);
    for (int l = 0; l <= p; ++l) c(l) = A(p + 1 - l) - tail(p + 1 - l) - N1 * WindowMean(first, l) * newMean;
    const double dd = A(0) - tail(0) - N1 * newMean * newMean;
    const double alpha = N / (N - 1);
    uc.col(0).head(size) = u.head(size);
    uc.col(1).head(size) = c.head(size);
    UpdateAndMultiply(G, size, pending, uc, Guc);
    const double denom = 1.0 - alpha * u.head(size).dot(Guc.col(0).head(size));
    if (!(denom > 1e-13)) {
      out.singularOrder = p + 1;
      out.failure = CorrelogramFailure::None;
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    const double a1 = alpha / denom;
    // G c after the downdate, from the products before it.
    Guc.col(1).head(size) += a1 * Guc.col(0).head(size) * Guc.col(0).head(size).dot(c.head(size));
    const double schur = dd - c.head(size).dot(Guc.col(1).head(size));
    if (!(schur > 1e-13 * scale)) {
      out.singularOrder = p + 1;
      out.failure = CorrelogramFailure::None;
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    G.row(size).head(size) = -Guc.col(1).head(size).transpose() / schur;
    G(size, size) = 1.0 / schur;
    pending.col(0).head(size) = Guc.col(0).head(size) * std::sqrt(a1);
    pending.col(1).head(size) = Guc.col(1).head(size) / std::sqrt(schur);
    // Order p + 1: y(t) is component 0, y(t - p - 1) the last.
    const int order = p + 1;
    const double g00 = G(0, 0) + pending(0, 0) * pending(0, 0) + pending(0, 1) * pending(0, 1);
    const double gk0 = G(order, 0), gkk = G(order, order);
    out.pac(p) = -gk0 / g00;
    const double rss = 1.0 / g00;
    const double varianceFactor = gkk - gk0 * gk0 / g00;
    out.se(p) = std::sqrt(std::max(varianceFactor, 0.0)) * std::sqrt(rss / (n - order));
  }
  out.status = NumericStatus::Success;
  out.failure = CorrelogramFailure::None;
  return out;
}

}  // namespace tav
