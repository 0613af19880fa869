#include "num/nonlinear/normal_functions.h"

#include <Eigen/Core>
#include <algorithm>
#include <boost/math/special_functions/owens_t.hpp>
#include <cmath>
#include <limits>
#include <numbers>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "num/core/fast_math.h"
#include "num/core/processor_features.h"

namespace tav {

namespace {

// Unclipped, accurate in both tails. The suite's own erfc, which
// NormalCdfClippedColumn takes four values at a time with the same bits.
double Phi(double x) { return 0.5 * ErfcOf(-x / std::numbers::sqrt2); }

double Clip(double p) {
  if (p >= 1.0) return kLargestProbability;
  if (p <= 0.0) return kSmallestProbability;
  return p;
}

// T(h, num / den) with den >= 0, also where den is 0 (the limit a -> +-inf,
// T(h, +-inf) = +-Phi(-|h|) / 2).
double OwensT(double h, double num, double den) {
  if (den == 0.0) {
    if (num == 0.0) return 0.0;
    return std::copysign(0.5 * Phi(-std::abs(h)), num);
  }
  try {
    return boost::math::owens_t(h, num / den);
  } catch (...) {
    // Only arguments that are not finite get here; the caller sees NaN.
    return std::numeric_limits<double>::quiet_NaN();
  }
}

}  // namespace

double NormalDensity(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi); }

double NormalCdfClipped(double x) {
  if (x == 0.0) return 0.5;
  return Clip(Phi(x));
}

namespace {

#if defined(__x86_64__) && !defined(__AVX__)
// Processors with AVX divide four rows in one instruction, each quotient
// rounded as any division rounds it.

[[gnu::target("avx")]] int NegatedOverSqrt2Avx(const double* x, double* out, int m) {
  const __m256d sqrt2 = _mm256_set1_pd(std::numbers::sqrt2), sign = _mm256_set1_pd(-0.0);
  int t = 0;
  for (; t + 4 <= m; t += 4)
    _mm256_storeu_pd(out + t, _mm256_div_pd(_mm256_xor_pd(_mm256_loadu_pd(x + t), sign), sqrt2));
  return t;
}

// 0.5 e, clipped into [kSmallestProbability, kLargestProbability] (NaN
// stays NaN), four rows at a time; returns the rows done.
[[gnu::target("avx")]] int HalvedClippedAvx(double* out, int m) {
  const __m256d half = _mm256_set1_pd(0.5), one = _mm256_set1_pd(1.0), zero = _mm256_setzero_pd();
  const __m256d largest = _mm256_set1_pd(kLargestProbability), smallest = _mm256_set1_pd(kSmallestProbability);
  int t = 0;
  for (; t + 4 <= m; t += 4) {
    const __m256d p = _mm256_mul_pd(half, _mm256_loadu_pd(out + t));
    // Masks and logic rather than blends, which the compiler turns into a
    // branch for each value.
    const __m256d below = _mm256_cmp_pd(p, zero, _CMP_LE_OQ), above = _mm256_cmp_pd(p, one, _CMP_GE_OQ);
    const __m256d low = _mm256_or_pd(_mm256_and_pd(below, smallest), _mm256_andnot_pd(below, p));
    _mm256_storeu_pd(out + t, _mm256_or_pd(_mm256_and_pd(above, largest), _mm256_andnot_pd(above, low)));
  }
  return t;
}
#endif

}  // namespace

void NormalCdfClippedColumn(const double* x, double* out, int m) {
  // The arguments of erfc first, all together (the divisions side by side);
  // at x = 0 erfc gives exactly 1, so the value is 0.5 as above.
  int done = 0;
#if defined(__x86_64__) && !defined(__AVX__)
  if (kHasAvx) done = NegatedOverSqrt2Avx(x, out, m);
#endif
  Eigen::Map<Eigen::ArrayXd>(out + done, m - done) =
      -Eigen::Map<const Eigen::ArrayXd>(x + done, m - done) / std::numbers::sqrt2;
  ErfcColumn(out, out, m);
  // Then the halving and the clipping, rows side by side (NaN stays NaN).
  done = 0;
#if defined(__x86_64__) && !defined(__AVX__)
  if (kHasAvx) done = HalvedClippedAvx(out, m);
#endif
  Eigen::Map<Eigen::ArrayXd> p(out + done, m - done);
  p = (0.5 * p >= 1.0).select(kLargestProbability, (0.5 * p <= 0.0).select(kSmallestProbability, 0.5 * p));
}

double LogisticCdf(double x) {
  if (x >= 50.0) return kLargestProbability;
  if (x <= -50.0) return kSmallestProbability;
  const double v = 1.0 / (std::exp(-x) + 1.0);
  if (v < kSmallestProbability) return kSmallestProbability;
  if (v > kLargestProbability) return kLargestProbability;
  return v;
}

double BivariateNormalCdf(double h, double k, double rho) {
  if (h == 0.0 && k == 0.0) return 0.25 + std::asin(rho) / (2.0 * std::numbers::pi);
  // By the reduction of the bivariate normal to the T function: Phi2 = (Phi(h) + Phi(k)) / 2 - T(h, ah) - T(k, ak) -
  // beta.
  const double s = std::sqrt((1.0 - rho) * (1.0 + rho));
  const double th = OwensT(h, (k - rho * h) * (h < 0 ? -1.0 : 1.0), std::abs(h) * s);
  const double tk = OwensT(k, (h - rho * k) * (k < 0 ? -1.0 : 1.0), std::abs(k) * s);
  const bool half = h * k < 0.0 || (h * k == 0.0 && h + k < 0.0);
  const double p = 0.5 * (Phi(h) + Phi(k)) - th - tk - (half ? 0.5 : 0.0);
  return std::min(1.0, std::max(0.0, p));
}

double NormalIntegral(double a, double b) {
  if (b == 0.0) return NormalCdfClipped(a);
  return NormalCdfClipped(a / std::hypot(1.0, b));
}

double NormalIntegralDown(double a, double b, double c) {
  if (b == 0.0) return NormalCdfClipped(a) * NormalCdfClipped(c);
  // Z1 - b Z2 <= a and Z2 <= c: W = (Z1 - b Z2) / sqrt(1 + b^2) has
  // correlation -b / sqrt(1 + b^2) with Z2.
  const double r = std::hypot(1.0, b);
  return BivariateNormalCdf(a / r, c, -b / r);
}

double NormalIntegralUp(double a, double b, double c) {
  if (b == 0.0) return NormalCdfClipped(a) * (1.0 - NormalCdfClipped(c));
  // P(W <= a', Z2 > c) = P(W <= a', -Z2 < -c), the pair with correlation b / r.
  const double r = std::hypot(1.0, b);
  return BivariateNormalCdf(a / r, -c, b / r);
}

}  // namespace tav
