#include "num/nonlinear/special_integrals.h"

#include <cmath>

#include "num/nonlinear/normal_functions.h"

namespace tav {

namespace {

int GridSize(int m) { return m > 0 ? m : kDefaultGridSize; }

// x^y for a value that must be finite to count; nullopt-like NaN otherwise.
bool Finite(double v) { return std::isfinite(v); }

double ParetoDensity(double x, double a, double b, double c, double q, double r) {
  const double base = b + x + c * (std::pow(q, r) - std::pow(x, r));
  const double v = a * std::pow(1.0 / base, a + 1.0);
  return Finite(v) ? v : 0.0;
}

double UpwardDensity(double x, double a, double b, double c, double d, double r) {
  const double base = (1.0 + x) + d * b * std::pow(x + c, r) + (1.0 - d) * b * std::pow(x, r);
  if (!(base > 0.0)) return 0.0;
  const double v = a * std::pow(1.0 / base, a + 1.0);
  return Finite(v) ? v : 0.0;
}

double ClipProbability(double v) {
  if (!Finite(v)) v = 0.0;
  if (v > kLargestProbability) v = kLargestProbability;
  if (v < kSmallestProbability) v = kSmallestProbability;
  return v;
}

}  // namespace

double ExpLogPowerIntegral(double a, double b, double c, double d, int gridSize) {
  if (std::abs(c) < 1e-30) return b - a;
  const double w = b - a;
  if (w < 1e-30) return 1e-30;
  const int m = GridSize(gridSize);
  double sum = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double x = a + w * ((i - 0.5) / m);
    if (!(x > 0.0)) continue;
    const double v = std::exp(-c * std::pow(std::log(1.0 / x), d));
    if (Finite(v)) sum += v;
  }
  return w * sum / m;
}

double ExpExpLogPowerIntegral(double a, double b, double c, double d, double e, double f, int gridSize) {
  const double w = b - a;
  if (w < 1e-30) return 0.0;
  const int m = GridSize(gridSize);
  double sum = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double x = a + w * ((i - 0.5) / m);
    if (!(x > 0.0)) continue;
    const double L = std::log(1.0 / x);
    const double t = std::exp(d * std::pow(L, e) + f * std::log(L));
    double v = std::exp(-c * t);
    if (!Finite(t) || !Finite(v) || std::isnan(v)) {
      // The limit of the integrand where the pieces over- or underflow.
      if (L >= 1.0)
        v = 0.0;
      else
        v = f > 0.0 ? 1.0 : (f < 0.0 ? 0.0 : std::exp(-c));
    }
    sum += v;
  }
  return w * sum / m;
}

double ParetoTypeIntegral(double a, double b, double c, double p, double q, double r, int gridSize) {
  if (p == q) return 0.0;
  if (c == 0.0 || r == 0.0) {
    const double v = std::pow(b + p, -a) - std::pow(b + q, -a);
    return Finite(v) ? v : 0.0;
  }
  const double lower = -(b + p) / (std::pow(q, r) - std::pow(p, r));
  if (c <= lower) return kIntegralBelowLowerBound;
  if (r == 1.0 && c != 1.0) {
    if (b + q == 0.0) return kIntegralOverflow;
    const double K = c * q + b + (1.0 - c) * p;
    if (K == 0.0) return kIntegralOverflow;
    double v = (std::pow(K, -a) - std::pow(b + q, -a)) / (1.0 - c);
    if (!Finite(v)) v = 0.0;
    return v < 0.0 ? kIntegralOverflow : v;
  }
  if (r == 1.0) {
    const double v = (q - p) * a * std::pow(b + q, -a - 1.0);
    return Finite(v) ? v : 0.0;
  }
  const int m = GridSize(gridSize);
  double sum = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double x = p + (q - p) * ((i - 0.5) / m);
    sum += ParetoDensity(x, a, b, c, q, r) * (q - p);
  }
  const double v = sum / m;
  if (!Finite(v) || v < 0.0) return kIntegralOverflow;
  return v;
}

double IntegralUpward(double a, double b, double c, double d, double r, int gridSize) {
  if (b == 0.0) return kLargestProbability;
  if (std::abs(r - 1.0) < 1e-10) return ClipProbability(std::pow(1.0 / (1.0 + d * b * c), a) / (1.0 + b));
  if (r == 0.0) return ClipProbability(1.0 / std::pow(1.0 + b, a));
  const int m = GridSize(gridSize);
  double sum = 0.0;
  for (int i = 1; i <= m; ++i) {
    const double u = (i - 0.5) / m;
    const double x = u / (1.0 - u);
    const double J = 1.0 / ((1.0 - u) * (1.0 - u));
    sum += UpwardDensity(x, a, b, c, d, r) * J;
  }
  return ClipProbability(sum / m);
}

uint32_t IntegralUpArgumentProblems(double a, double b, double c, double d, double r) {
  uint32_t bits = 0;
  if (!(a > 0.0)) bits |= 1u << 0;
  if (b < 0.0) bits |= 1u << 1;
  if (c < 0.0) bits |= 1u << 2;
  if (d < 0.0) bits |= 1u << 3;
  if (r < 0.0) bits |= 1u << 4;
  return bits;
}

uint32_t ExpLogPowerArgumentProblems(double a, double b, double d) {
  uint32_t bits = 0;
  if (a < 0.0) bits |= 1u << 0;
  if (a > b) bits |= 1u << 1;
  if (b > 1.0) bits |= 1u << 2;
  if (!(d > 0.0)) bits |= 1u << 3;
  return bits;
}

uint32_t ExpExpLogPowerArgumentProblems(double a, double b, double d, double e) {
  uint32_t bits = ExpLogPowerArgumentProblems(a, b, d);
  if (!(e > 0.0)) bits |= 1u << 4;
  return bits;
}

uint32_t ParetoTypeArgumentProblems(double a, double b, double p, double q, double r) {
  uint32_t bits = 0;
  if (!(a > 0.0)) bits |= 1u << 0;
  if (b < 0.0) bits |= 1u << 1;
  if (p < 0.0) bits |= 1u << 2;
  if (q < 0.0) bits |= 1u << 3;
  if (q < p) bits |= 1u << 4;
  if (r < 0.0) bits |= 1u << 5;
  return bits;
}

}  // namespace tav
