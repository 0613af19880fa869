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

// d/du of rho_0(u)..rho_q(u): P'_0 = 0, P'_1 = 1, P'_i = P'_(i-2) + (2i - 1) P_(i-1).
Eigen::VectorXd OrthonormalLegendreSlope(double u, int q) {
  Eigen::VectorXd P(q + 1), D(q + 1);
  const double x = 2 * u - 1;
  P(0) = 1;
  D(0) = 0;
  if (q >= 1) {
    P(1) = x;
    D(1) = 1;
  }
  for (int i = 2; i <= q; ++i) {
    P(i) = ((2.0 * i - 1) / i) * x * P(i - 1) - ((i - 1.0) / i) * P(i - 2);
    D(i) = D(i - 2) + (2.0 * i - 1) * P(i - 1);
  }
  for (int i = 0; i <= q; ++i) D(i) *= 2 * std::sqrt(2.0 * i + 1);
  return D;
}

double SeriesValue(double v, const Eigen::VectorXd& d) {
  const Eigen::VectorXd rho = OrthonormalLegendre(v, static_cast<int>(d.size()));
  return 1.0 + (d.size() > 0 ? rho.tail(d.size()).dot(d) : 0.0);
}

// The SNP coefficients d_1..d_q of the free ones: d_1 = 0, then c.
Eigen::VectorXd SnpCoefficients(const Heterogeneity& h, const Eigen::VectorXd& c) {
  Eigen::VectorXd d = Eigen::VectorXd::Zero(h.order);
  if (h.order > 1) d.tail(h.order - 1) = c.head(h.order - 1);
  return d;
}

// h(v) and its gradient in d (all q coefficients), D = 1 + |d|^2:
// dh/dd_j = (2 / D) (s rho_j - d_j h).
double SnpDensityAndGradient(double v, const Eigen::VectorXd& d, double D, Eigen::Ref<Eigen::VectorXd> g) {
  const Eigen::VectorXd rho = OrthonormalLegendre(v, static_cast<int>(d.size()));
  const double s = 1.0 + rho.tail(d.size()).dot(d), hv = s * s / D;
  g = (2.0 / D) * (s * rho.tail(d.size()) - hv * d);
  return hv;
}

bool Usable(double z) { return z >= 0.0 && std::isfinite(z); }

}  // namespace

int Heterogeneity::ParameterCount() const {
  switch (family) {
    case HeterogeneityFamily::SemiNonparametric:
      return std::max(order - 1, 0);
    case HeterogeneityFamily::Gamma:
      return 1;
    case HeterogeneityFamily::None:
      break;
  }
  return 0;
}

Eigen::VectorXd HeterogeneityStart(const Heterogeneity& h) {
  return h.family == HeterogeneityFamily::Gamma ? Eigen::VectorXd::Ones(1) : Eigen::VectorXd::Zero(h.ParameterCount());
}

// delta above 1000 is no heterogeneity to every practical purpose (a
// variance of V below 0.001); the SNP coefficients are relative to the
// constant 1 of the series.
Eigen::VectorXd HeterogeneityLower(const Heterogeneity& h) {
  return h.family == HeterogeneityFamily::Gamma ? Eigen::VectorXd::Constant(1, 1e-3)
                                                : Eigen::VectorXd::Constant(h.ParameterCount(), -10.0);
}
Eigen::VectorXd HeterogeneityUpper(const Heterogeneity& h) {
  return h.family == HeterogeneityFamily::Gamma ? Eigen::VectorXd::Constant(1, 1e3)
                                                : Eigen::VectorXd::Constant(h.ParameterCount(), 10.0);
}

std::vector<std::string> HeterogeneityNames(const Heterogeneity& h) {
  if (h.family == HeterogeneityFamily::Gamma) return {"delta"};
  std::vector<std::string> names;
  for (int j = 2; j <= h.order && h.family == HeterogeneityFamily::SemiNonparametric; ++j)
    names.push_back("delta(" + std::to_string(j) + ")");
  return names;
}

namespace {

// ln H (density false) or ln(u h(u)) (density true) and their derivatives.
bool LogMixing(const Heterogeneity& h, const Eigen::VectorXd& c, double z, bool density, MixingTerm& out) {
  const int p = h.ParameterCount();
  out.dc.setZero(p);
  if (!Usable(z)) return false;
  if (p == 0) {
    out.value = -z;
    out.dz = -1.0;
    return true;
  }
  if (h.family == HeterogeneityFamily::Gamma) {
    // ln H = -delta l and ln(u h) = -(delta + 1) l, l = ln(1 + z / delta).
    const double delta = c(0);
    if (!(delta > 0.0)) return false;
    const double l = std::log1p(z / delta), w = density ? delta + 1.0 : delta;
    out.value = -w * l;
    out.dz = -w / (delta + z);
    out.dc(0) = -l + w * z / (delta * (delta + z));
    return std::isfinite(out.value);
  }
  const Eigen::VectorXd d = SnpCoefficients(h, c);
  const double D = 1.0 + d.squaredNorm(), u = std::exp(-z);
  if (density) {
    // ln h = 2 ln|s(u)| - ln D, s = 1 + sum d_j rho_j(u); ln u = -z.
    const Eigen::VectorXd rho = OrthonormalLegendre(u, h.order), slope = OrthonormalLegendreSlope(u, h.order);
    const double s = 1.0 + rho.tail(h.order).dot(d);
    if (!(std::abs(s) > 0.0)) return false;
    out.value = 2.0 * std::log(std::abs(s)) - std::log(D) - z;
    out.dz = -2.0 * u * slope.tail(h.order).dot(d) / s - 1.0;
    out.dc = (2.0 * rho.tail(h.order) / s - 2.0 * d / D).tail(p);
    return std::isfinite(out.value);
  }
  // H(u) = u G(u), G the mean of h over [0, u]; dH/dz = -u h(u), so
  // d ln H / dz = -h(u) / G.
  const GaussRule& r = Rule();
  double G = 0;
  Eigen::VectorXd dG = Eigen::VectorXd::Zero(h.order), g(h.order);
  for (size_t i = 0; i < r.x.size(); ++i) {
    const double w = 0.5 * r.w[i];
    G += w * SnpDensityAndGradient(u * 0.5 * (r.x[i] + 1), d, D, g);
    dG += w * g;
  }
  if (!(G > 0.0)) return false;
  const double hu = SnpDensityAndGradient(u, d, D, g);
  out.value = std::log(G) - z;
  out.dz = -hu / G;
  out.dc = dG.tail(p) / G;
  return std::isfinite(out.value);
}

}  // namespace

bool LogMixingDistribution(const Heterogeneity& h, const Eigen::VectorXd& c, double z, MixingTerm& out) {
  return LogMixing(h, c, z, false, out);
}

bool LogMixingDensityTimesU(const Heterogeneity& h, const Eigen::VectorXd& c, double z, MixingTerm& out) {
  return LogMixing(h, c, z, true, out);
}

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
