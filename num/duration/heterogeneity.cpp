#include "num/duration/heterogeneity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tav {
namespace {

// Nodes and weights of the 16-point Gauss-Legendre rule on [-1, 1], exact for
// polynomials up to degree 31 (the squared series of order 15 has degree 30).
struct GaussRule {
  std::array<double, 16> x{}, w{};
};
const GaussRule& Rule() {
  static const GaussRule rule = [] {
    GaussRule r;
    constexpr int n = 16;
    for (int i = 0; i < n; ++i) {
      double z = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5)), dp = 0;
      for (int it = 0; it < 100; ++it) {
        double p0 = 1, p1 = z;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2.0 * k - 1) * z * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (z * p1 - p0) / (z * z - 1);
        const double step = p1 / dp;
        z -= step;
        if (std::abs(step) < 1e-16) break;
      }
      r.x[static_cast<size_t>(i)] = z;
      r.w[static_cast<size_t>(i)] = 2 / ((1 - z * z) * dp * dp);
    }
    return r;
  }();
  return rule;
}

double SeriesValue(double v, const Eigen::VectorXd& d) {
  const Eigen::VectorXd rho = OrthonormalLegendre(v, static_cast<int>(d.size()));
  return 1.0 + (d.size() > 0 ? rho.tail(d.size()).dot(d) : 0.0);
}

}  // namespace

Eigen::VectorXd OrthonormalLegendre(double u, int q) {
  Eigen::VectorXd P(q + 1);
  const double x = 2 * u - 1;
  P(0) = 1;
  if (q >= 1) P(1) = x;
  for (int i = 2; i <= q; ++i) P(i) = ((2.0 * i - 1) / i) * x * P(i - 1) - ((i - 1.0) / i) * P(i - 2);
  for (int i = 0; i <= q; ++i) P(i) *= std::sqrt(2.0 * i + 1);
  return P;
}

double SNPDensity(double u, const Eigen::VectorXd& d) {
  if (d.size() == 0) return 1.0;
  const double s = SeriesValue(u, d);
  return s * s / (1.0 + d.squaredNorm());
}

double SNPDistribution(double u, const Eigen::VectorXd& d) {
  if (u >= 0.9999999999) return 1.0;
  if (u <= 1e-10) return 0.0;
  if (d.size() == 0) return u;
  const GaussRule& r = Rule();
  double H = 0;
  for (size_t i = 0; i < r.x.size(); ++i) {
    const double v = 0.5 * u * (r.x[i] + 1);
    const double s = SeriesValue(v, d);
    H += r.w[i] * s * s;
  }
  H *= 0.5 * u / (1.0 + d.squaredNorm());
  return std::max(1e-9, std::min(0.999999999, H));
}

double GammaMixingDistribution(double u, double delta) {
  if (u <= 0) return 0.0;
  if (u >= 1) return 1.0;
  return std::pow(1.0 - std::log(u) / delta, -delta);
}

double GammaMixingDensity(double u, double delta) {
  const double H = GammaMixingDistribution(u, delta);
  return std::pow(H, 1.0 / delta + 1.0) / u;
}

}  // namespace tav
