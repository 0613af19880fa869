#include "num/demos/t_power_density.h"

#include <algorithm>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>

#include "num/distributions/critical_values.h"

namespace tav {

namespace {

// The logarithm of the integrand of the density of T = (Z + delta) / s at x,
// s = sqrt(V / nu) with V chi-square(nu): phi(x s - delta) s h(s), h the
// density of s, without its constant. It is concave in s, with the maximum
// of ModeOf.
double LogIntegrand(double s, double nu, double delta, double x) {
  const double d = x * s - delta;
  return -d * d / 2 + nu * std::log(s) - nu * s * s / 2;
}

// The root of nu / s - (nu + x^2) s + x delta = 0, formed without
// cancellation for either sign of x delta.
double ModeOf(double nu, double delta, double x) {
  const double b = x * delta;
  const double root = std::sqrt(b * b + 4 * nu * (nu + x * x));
  return b >= 0 ? (b + root) / (2 * (nu + x * x)) : 2 * nu / (root - b);
}

}  // namespace

float TStatisticDensity(double n, double m, double x) {
  const double nu = n - 1;
  const double delta = std::sqrt(n) * m;
  const double mode = ModeOf(nu, delta, x);
  const double top = LogIntegrand(mode, nu, delta, x);
  // A mean so far out that the squares overflow: the density is 0 at every
  // x a picture shows.
  if (!std::isfinite(mode) || !std::isfinite(top)) return 0.0f;
  // The curvature is at least nu + x^2 everywhere, so 40 of its widths on
  // either side of the mode leave out less than exp(-800) of the integral;
  // each half is integrated adaptively from the mode, where it peaks.
  const double width = 1 / std::sqrt(nu + x * x);
  auto f = [&](double s) { return s > 0 ? std::exp(LogIntegrand(s, nu, delta, x) - top) : 0.0; };
  using Rule = boost::math::quadrature::gauss_kronrod<double, 31>;
  const double integral = Rule::integrate(f, std::max(0.0, mode - 40 * width), mode, 12, 1e-10) +
                          Rule::integrate(f, mode, mode + 40 * width, 12, 1e-10);
  // The constants of phi and h over the central t density at 0.
  const double logConstant = std::log(2.0) + (nu / 2 + 0.5) * std::log(nu / 2) - std::lgamma((nu + 1) / 2);
  return static_cast<float>(std::exp(top + std::log(integral) + logConstant));
}

double TCurveRowPoint(int j) { return -10.0 / 2 + (j - 1) * 10.0 / (kTCurveRows - 1); }

TCurveTable TDensityCurveTable(double n, double m) {
  TCurveTable t;
  const double c = TCritical(static_cast<int>(n) - 1, 5);
  // Halves go to the even row, as the rows' rounding always has.
  t.leftMarkerRow = static_cast<int>(std::nearbyint(99 * (-c + 10.0 / 2) / 10 + 1));
  t.rightMarkerRow = static_cast<int>(std::nearbyint(99 * (c + 10.0 / 2) / 10 + 1));
  for (int j = 1; j <= kTCurveRows; ++j) {
    auto& row = t.rows[static_cast<size_t>(j - 1)];
    const double x = TCurveRowPoint(j);
    row[0] = TStatisticDensity(n, 0, x);
    if (j == t.leftMarkerRow) row[2] = row[0];
    if (j == t.rightMarkerRow) row[3] = row[0];
    row[1] = TStatisticDensity(n, m, x);
    if (j == 1) t.maxima.fill(row[0]);
    for (size_t i = 0; i < 4; ++i)
      if (row[i] > t.maxima[i]) t.maxima[i] = row[i];
  }
  return t;
}

}  // namespace tav
