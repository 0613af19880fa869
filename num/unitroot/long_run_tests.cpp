#include "num/unitroot/long_run_tests.h"

#include <Eigen/Dense>
#include <cmath>
#include <vector>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

bool Finite(double v) { return std::isfinite(v); }

// Whether residuals with this sum of squares are what rounding leaves of an
// exact fit to data of this variation: no variance to test with.
bool Vanishes(double ssr, double variation) { return !(ssr > 1e-20 * variation) || !(variation > 0); }

double Variation(std::span<const double> y) {
  double mean = 0;
  for (double v : y) mean += v;
  mean /= static_cast<double>(y.size());
  double s = 0;
  for (double v : y) s += (v - mean) * (v - mean);
  return s;
}

// n/2 rounded half to even, at least 1.
int FirstHalf(int n) {
  const int h = static_cast<int>(std::nearbyint(n / 2.0));
  return h == 0 ? 1 : h;
}

}  // namespace

double BartlettLongRunSum(std::span<const double> e, int m) {
  const size_t n = e.size();
  double L = 0;
  for (double v : e) L += v * v;
  for (int j = 1; j <= m && static_cast<size_t>(j) < n; ++j) {
    double g = 0;
    for (size_t t = static_cast<size_t>(j); t < n; ++t) g += e[t] * e[t - static_cast<size_t>(j)];
    L += 2 * (1 - static_cast<double>(j) / (m + 1)) * g;
  }
  return L;
}

std::optional<PhillipsPerron> PhillipsPerronStatistic(std::span<const double> y, int type, int m) {
  const int n = static_cast<int>(y.size());
  if (n < 3 || type < 1 || type > 3) return std::nullopt;
  const double T = n - 1;
  // The regression of y(t) on y(t-1) and the type's terms, t = 2..n, with
  // t centred so that the moments stay well scaled; the determinant of the
  // moment matrix (1, t, y(t-1)) does not change with the centre.
  const int k = type;
  Eigen::MatrixXd X(n - 1, k);
  Eigen::VectorXd Y(n - 1);
  // With a constant in the regression y(t-1) and y(t) are taken about
  // their means too: the same slope and residuals, and the moments of a
  // series far from zero keep their digits.
  const double centre = (n + 2) / 2.0;
  double lagMean = 0, mean = 0;
  if (type >= 2) {
    for (int t = 2; t <= n; ++t) {
      lagMean += y[static_cast<size_t>(t - 2)] / T;
      mean += y[static_cast<size_t>(t - 1)] / T;
    }
  }
  double variation = 0;
  for (int t = 2; t <= n; ++t) {
    const auto r = static_cast<Eigen::Index>(t - 2);
    X(r, 0) = y[static_cast<size_t>(t - 2)] - lagMean;
    if (type >= 2) X(r, 1) = 1;
    if (type == 3) X(r, 2) = t - centre;
    Y(r) = y[static_cast<size_t>(t - 1)] - mean;
    variation += Y(r) * Y(r);
  }
  const Eigen::MatrixXd Q = X.transpose() * X / T;
  const std::optional<Eigen::MatrixXd> Qi = InvertPositiveDefinite(Q);
  if (!Qi) return std::nullopt;
  const Eigen::VectorXd b = *Qi * (X.transpose() * Y / T);
  const Eigen::VectorXd u = Y - X * b;
  const double ssr = u.squaredNorm();
  if (Vanishes(ssr, variation)) return std::nullopt;
  const double L = BartlettLongRunSum(std::span<const double>(u.data(), static_cast<size_t>(u.size())), m);
  PhillipsPerron pp;
  pp.alpha = b(0);
  // det Q / T for types 1 and 2 (D1/T^2 and V/T); 12 det Q / T^3 for type
  // 3, half of the 24 det Q / T^3 its correction divides by.
  const double denominator = type == 3 ? 12 * Q.determinant() / (T * T * T) : Q.determinant() / T;
  if (!(denominator > 0)) return std::nullopt;
  pp.z = T * (pp.alpha - 1) - 0.5 * (L / T - ssr / T) / denominator;
  return Finite(pp.z) ? std::optional<PhillipsPerron>(pp) : std::nullopt;
}

std::optional<double> KpssStatistic(std::span<const double> y, int type, int m) {
  const size_t n = y.size();
  if (static_cast<long>(n) < type + 1) return std::nullopt;
  const double N = static_cast<double>(n);
  double mean = 0;
  for (double v : y) mean += v / N;
  std::vector<double> e(n);
  for (size_t t = 0; t < n; ++t) e[t] = y[t] - mean;
  if (type == 2) {
    const double c = 0.5 * (N + 1);
    double stt = 0, ste = 0;
    for (size_t t = 0; t < n; ++t) {
      const double s = static_cast<double>(t + 1) - c;
      stt += s * s / N;
      ste += e[t] * s / N;
    }
    for (size_t t = 0; t < n; ++t) e[t] -= (static_cast<double>(t + 1) - c) * (ste / stt);
  }
  double partial = 0, A = 0;
  for (double v : e) {
    partial += v;
    A += partial * partial;
  }
  double ee = 0;
  for (double v : e) ee += v * v;
  if (Vanishes(ee, Variation(y))) return std::nullopt;
  const double L = BartlettLongRunSum(e, m);
  if (!(L > 0)) return std::nullopt;
  const double s = Single(A / (N * N) / (L / N));
  return Finite(s) ? std::optional<double>(s) : std::nullopt;
}

CauchyLevelResult CauchyLevelStatistics(std::span<const double> y, int m) {
  CauchyLevelResult out;
  const auto fail = [&](CauchyLevelFailure why) {
    out.failure = why;
    return out;
  };
  const int n = static_cast<int>(y.size());
  if (n < 3) return fail(CauchyLevelFailure::TooShort);
  const auto Y = [&](int t) { return y[static_cast<size_t>(t - 1)]; };
  const double N = n;
  double S1 = 0;
  for (int t = 2; t <= n; ++t) S1 += Y(t - 1);
  const double lagMean = S1 / (N - 1), mean1 = (S1 + Y(n) - Y(1)) / (N - 1);
  // The lagged series about its mean, summed directly: S3/(n-1) - mean^2
  // cancels to noise for a series far from zero.
  double vxx = 0, vxy = 0;
  for (int t = 2; t <= n; ++t) {
    vxx += (Y(t - 1) - lagMean) * (Y(t - 1) - lagMean);
    vxy += (Y(t - 1) - lagMean) * (Y(t) - mean1);
  }
  if (!(vxx > 0)) return fail(CauchyLevelFailure::Constant);
  const double a = vxy / vxx;
  const double aSingle = Single(a);
  const double c = mean1 - a * lagMean;
  std::vector<double> u;
  for (int t = 2; t <= n; ++t) u.push_back(Y(t) - c - a * Y(t - 1));
  double ssr = 0;
  for (double v : u) ssr += v * v;
  const double s0 = Single(ssr / (N - 1));
  const double snw = Single(BartlettLongRunSum(u, m) / (N - 1));
  double mean = 0;
  for (int t = 1; t <= n; ++t) mean += Y(t);
  mean /= N;
  const double tbar = (N + 1) / 2;
  double sty = 0, stt = 0;
  for (int t = 1; t <= n; ++t) {
    sty += (t - tbar) * (Y(t) - mean);
    stt += (t - tbar) * (t - tbar);
  }
  const double B = sty / stt * std::sqrt(((N + 1) * (N + 1) * (N + 1) - 3 * (N + 1) * (N + 1) + 2 * (N + 1)) / 12);
  const int h = FirstHalf(n);
  double meanH = 0;
  for (int t = 1; t <= h; ++t) meanH += Y(t);
  meanH /= h;
  const double lambda = 0.5;
  const double D = (mean - meanH) * std::sqrt(lambda / (1 - lambda)) * std::sqrt(N);
  const double x = -N * N * std::pow(aSingle - 1, 4);
  const double omega = 1 - (x > -1e10 ? std::exp(x) : 0.0);
  const double num = 2 * B - std::sqrt(3.0) * D;
  const double d[4] = {D * (1 - omega) / N + D * omega, num * (1 - omega) / N + D * omega, D / (D * D / (N * s0) + 1),
                       D / (D * D / (N * snw) + 1)};
  // An exactly linear series is its own AR(1) fit: what rounding leaves of
  // the residuals is no variance to scale the statistics with.
  if (Vanishes(ssr, Variation(y)) || !(s0 > 0) || !(snw > 0)) return fail(CauchyLevelFailure::ExactAr1);
  if (D == 0) return fail(CauchyLevelFailure::EqualHalfMean);
  for (size_t i = 0; i < 4; ++i) {
    if (d[i] == 0) return fail(CauchyLevelFailure::EqualHalfMean);
    out.T[i] = std::abs(Single(num / d[i]));
    if (!Finite(out.T[i])) return fail(CauchyLevelFailure::NotFinite);
  }
  return out;
}

std::optional<std::array<double, 2>> CauchyTrendStatistics(std::span<const double> y) {
  const int n = static_cast<int>(y.size());
  if (n < 4) return std::nullopt;
  const double N = n;
  const auto Y = [&](int t) { return y[static_cast<size_t>(t - 1)]; };
  // d = D / (D^2/(n s2) + 1), s2 the mean squared difference of x; T = N/d.
  const double variation = Variation(y);
  const auto ratio = [&](const std::vector<double>& x, double num, double D) -> std::optional<double> {
    double xx = 0;
    for (double v2 : x) xx += v2 * v2;
    if (Vanishes(xx, variation)) return std::nullopt;
    double s2 = 0;
    for (size_t t = 1; t < x.size(); ++t) s2 += (x[t] - x[t - 1]) * (x[t] - x[t - 1]);
    s2 /= N - 1;
    if (!(s2 > 0) || D == 0) return std::nullopt;
    const double T = num / (D / (D * D / (N * s2) + 1));
    return Finite(T) ? std::optional<double>(std::abs(T)) : std::nullopt;
  };
  // Test 5: the quadratic coefficient of y on 1, t and t^2, fitted on
  // u = (t - tbar)/n, whose moments stay of order one at any n: the
  // coefficient of u^2 is n^2 times that of t^2.
  const double tbar = (N + 1) / 2;
  double sty = 0, stt = 0, mean = 0;
  for (int t = 1; t <= n; ++t) {
    sty += Y(t) * (t - tbar);
    stt += (t - tbar) * (t - tbar);
    mean += Y(t);
  }
  mean /= N;
  const double slope = sty / stt, level = mean - (N + 1) * (slope * 0.5);
  std::vector<double> x(static_cast<size_t>(n));
  for (int t = 1; t <= n; ++t) x[static_cast<size_t>(t - 1)] = Y(t) - level - t * slope;
  const int h = FirstHalf(n);
  double mh = 0;
  for (int t = 1; t <= h; ++t) mh += x[static_cast<size_t>(t - 1)];
  mh /= h;
  const double D0 = std::sqrt(0.5 / (1 - 0.5)) * mh * std::sqrt(N);
  Eigen::Matrix3d M = Eigen::Matrix3d::Zero();
  Eigen::Vector3d v = Eigen::Vector3d::Zero();
  for (int t = 1; t <= n; ++t) {
    const double u = (t - tbar) / N;
    const Eigen::Vector3d w(1, u, u * u);
    M += w * w.transpose() / N;
    v += w * Y(t) / N;
  }
  const std::optional<Eigen::MatrixXd> Mi = InvertPositiveDefinite(M);
  if (!Mi) return std::nullopt;
  const double c2 = ((*Mi) * v)(2) / (N * N);
  const auto T5 = ratio(x, std::pow(N, 2.5) * c2 / (6 * std::sqrt(5.0)), std::sqrt(N) * D0 / 0.5);
  // Test 6: orthonormal polynomials in t/n of degrees 0 to 3.
  std::array<std::vector<double>, 4> Z;
  for (auto& z : Z) z.assign(static_cast<size_t>(n), 0.0);
  const auto normalize = [](std::vector<double>& z) {
    double s = 0;
    for (double v2 : z) s += v2 * v2;
    s = std::sqrt(s);
    for (double& v2 : z) v2 /= s;
    return s > 0;
  };
  for (int t = 1; t <= n; ++t) {
    Z[0][static_cast<size_t>(t - 1)] = 1 / std::sqrt(N);
    Z[1][static_cast<size_t>(t - 1)] = t / N - ((N + 1) * 0.5) / N;
  }
  if (!normalize(Z[1])) return std::nullopt;
  for (size_t k = 2; k <= 3; ++k) {
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    for (int t = 1; t <= n; ++t) {
      const size_t i = static_cast<size_t>(t - 1);
      a1 += Z[k - 1][i] * Z[k - 1][i] * (t / N);
      a2 += Z[k - 1][i] * Z[k - 1][i];
      b1 += Z[k - 1][i] * (t / N) * Z[k - 2][i];
      b2 += Z[k - 2][i] * Z[k - 2][i];
    }
    const double alpha = a1 / a2, beta = b1 / b2;
    for (int t = 1; t <= n; ++t) {
      const size_t i = static_cast<size_t>(t - 1);
      Z[k][i] = (t / N - alpha) * Z[k - 1][i] - Z[k - 2][i] * beta;
    }
    if (!normalize(Z[k])) return std::nullopt;
  }
  std::array<double, 4> c{};
  for (size_t k = 0; k < 4; ++k)
    for (int t = 1; t <= n; ++t) c[k] += Y(t) * Z[k][static_cast<size_t>(t - 1)];
  for (int t = 1; t <= n; ++t) {
    const size_t i = static_cast<size_t>(t - 1);
    x[i] = Y(t) - c[0] * Z[0][i] - c[1] * Z[1][i] - c[2] * Z[2][i] - c[3] * Z[3][i];
  }
  const auto T6 = ratio(x, c[2], c[3]);
  if (!T5 || !T6) return std::nullopt;
  return std::array<double, 2>{*T5, *T6};
}

}  // namespace tav
