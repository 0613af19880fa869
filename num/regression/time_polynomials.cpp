#include "num/regression/time_polynomials.h"

#include <cmath>
#include <limits>

namespace tav {

double ChebPolValue(double t, double k, double n) {
  if (k == 0) return 1.0;
  return std::sqrt(2.0) * std::cos((k * kChebishevPi * (t - 0.5)) / n);
}

DetrendedChebishevCoefficients ComputeDetrendedChebishevCoefficients(double n, int m) {
  DetrendedChebishevCoefficients k;
  k.n = n;
  k.m = m;
  if (!(n >= 2) || m < 0) return k;
  const int count = m / 2 + 1;
  k.b.resize(count);
  k.a.resize(count);
  k.c.resize(count);
  k.e.resize(count);
  k.s.resize(count);
  const double n2 = n * n;
  for (int j = 1; j <= count; ++j) {
    const double x = (j - 0.5) * kChebishevPi / n;
    const double sine = std::sin(x);
    k.b[j - 1] = -std::cos(x) / (sine * sine * n2 * std::sqrt(2.0));
  }
  k.a[0] = (n2 - 1) / (n2 * 12);
  for (int j = 2; j <= count; ++j) k.a[j - 1] = k.a[j - 2] - k.b[j - 2] * k.b[j - 2];
  for (int j = 1; j <= count; ++j) {
    const double b = k.b[j - 1], a = k.a[j - 1];
    k.c[j - 1] = -((n + 1) / (n + n)) * (b / a);
    k.e[j - 1] = b / a;
    k.s[j - 1] = std::sqrt(std::fabs(1 - b * b / a));
  }
  k.status = NumericStatus::Success;
  return k;
}

double DetrChebPolValue(double t, int k, const DetrendedChebishevCoefficients& c) {
  const double n = c.n;
  if (k == 0) return 1.0;
  if (k == 1) return (t - (n + 1) / 2) / std::sqrt((n * n - 1) / 12);
  if (k % 2 != 0) return ChebPolValue(t, k - 1, n);
  const int h = k / 2;
  if (c.status != NumericStatus::Success || h > static_cast<int>(c.b.size()))
    return std::numeric_limits<double>::quiet_NaN();
  double v = ChebPolValue(t, 2 * h - 1, n) - c.c[h - 1] - t * c.e[h - 1] / n;
  for (int j = 1; j <= h - 1; ++j) v = v + (c.b[j - 1] * c.b[h - 1] / c.a[h - 1]) * ChebPolValue(t, 2 * j - 1, n);
  return v / c.s[h - 1];
}

double DetrChebPolValue(double t, int k, double n, int m) {
  return DetrChebPolValue(t, k, ComputeDetrendedChebishevCoefficients(n, m));
}

const DetrendedChebishevCoefficients& DetrendedChebishevCache::coefficients(double n, int m) {
  if (!kept_ || kept_->n != n || kept_->m != m) {
    kept_ = ComputeDetrendedChebishevCoefficients(n, m);
    ++fills_;
  }
  return *kept_;
}

}  // namespace tav
