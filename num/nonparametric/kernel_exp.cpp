#include "num/nonparametric/kernel_exp.h"

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tav {
namespace {

// x = n ln 2 + r, |r| <= ln 2 / 2, exp r by its Taylor series to r^13
// (the error, below 4e-18 relative, is far under the rounding), times 2^n
// built in the exponent field. Valid for x in [-708, 709]; the rest is set
// apart by the callers.
constexpr double kExpLog2e = 1.4426950408889634;
constexpr double kExpLn2Hi = 0.6931471805598903;  // ln 2 to 40 bits, so that n ln2Hi is exact
constexpr double kExpLn2Lo = 5.497923018708371e-14;
constexpr double kExpRound = 6755399441055744.0;  // 1.5 2^52: adding it rounds to a whole number
constexpr double kExpTaylor[] = {
    1.0 / 6227020800, 1.0 / 479001600, 1.0 / 39916800, 1.0 / 3628800, 1.0 / 362880, 1.0 / 40320, 1.0 / 5040,
    1.0 / 720,        1.0 / 120,       1.0 / 24,       1.0 / 6,       0.5,          1.0,         1.0};
constexpr double kExpLow = -708.0, kExpHigh = 709.0;

double ExpOne(double x) {
  if (!(x >= kExpLow && x <= kExpHigh)) return std::exp(x);
  const double t = x * kExpLog2e + kExpRound;
  const double n = t - kExpRound;
  const double r = (x - n * kExpLn2Hi) - n * kExpLn2Lo;
  double p = kExpTaylor[0];
  for (int k = 1; k < 14; ++k) p = p * r + kExpTaylor[k];
  uint64_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);
  bits = (bits + 1023) << 52;
  double scale = 0;
  std::memcpy(&scale, &bits, sizeof scale);
  return p * scale;
}

[[gnu::target("avx2")]] int ExpColumnAvx2(const double* x, double* out, int m) {
  const __m256d log2e = _mm256_set1_pd(kExpLog2e), round = _mm256_set1_pd(kExpRound);
  const __m256d hi = _mm256_set1_pd(kExpLn2Hi), lo = _mm256_set1_pd(kExpLn2Lo);
  const __m256d low = _mm256_set1_pd(kExpLow), high = _mm256_set1_pd(kExpHigh);
  const __m256i bias = _mm256_set1_epi64x(1023);
  int i = 0;
  for (; i + 4 <= m; i += 4) {
    const __m256d v = _mm256_loadu_pd(x + i);
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(v, low, _CMP_GE_OQ), _mm256_cmp_pd(v, high, _CMP_LE_OQ));
    if (_mm256_movemask_pd(inside) != 0xF) {
      for (int j = i; j < i + 4; ++j) out[j] = ExpOne(x[j]);
      continue;
    }
    const __m256d t = _mm256_add_pd(_mm256_mul_pd(v, log2e), round);
    const __m256d n = _mm256_sub_pd(t, round);
    const __m256d r = _mm256_sub_pd(_mm256_sub_pd(v, _mm256_mul_pd(n, hi)), _mm256_mul_pd(n, lo));
    __m256d p = _mm256_set1_pd(kExpTaylor[0]);
    for (int k = 1; k < 14; ++k) p = _mm256_add_pd(_mm256_mul_pd(p, r), _mm256_set1_pd(kExpTaylor[k]));
    const __m256i bits = _mm256_slli_epi64(_mm256_add_epi64(_mm256_castpd_si256(t), bias), 52);
    _mm256_storeu_pd(out + i, _mm256_mul_pd(p, _mm256_castsi256_pd(bits)));
  }
  return i;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

void KernelExpColumn(const double* x, double* out, int m) {
  int i = HasAvx2() ? ExpColumnAvx2(x, out, m) : 0;
  for (; i < m; ++i) out[i] = ExpOne(x[i]);
}

}  // namespace tav
