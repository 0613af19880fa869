#include "num/core/fast_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "num/core/fast_math_tables.h"
#include "num/core/processor_features.h"

// The one-value functions and the columns' four lanes must round every
// operation alike: no multiplication and addition may be fused but those
// written as std::fma (num/CMakeLists.txt builds this file with
// -ffp-contract=off).

namespace tav {

namespace {

namespace tables = fast_math_tables;

// ln x = k ln 2 + ln c + ln(1 + r) with x = 2^k z, z in [0.70, 1.41), c
// the centre of the interval of z among 128 (kLogCentres holds 1 / c
// rounded and its logarithm almost exactly) and r = z / c - 1, |r| <= 2^-8.
// The product z / c is split exactly (r = rh + rl), the sums of the large
// parts keep their rounding errors, so that only the last addition rounds
// noticeably. The interval around 1 has c = 1, where r = z - 1 exactly and
// the value is r + r^2 q(r), accurate relative to r however small.
constexpr uint64_t kExponentBits = 0xFFF0000000000000ULL;

[[gnu::always_inline]] inline double LogOfParts(double z, double kd, double inverse, double logOfCentre) {
  const double product = z * inverse;
  const double rl = std::fma(z, inverse, -product);
  const double rh = product - 1.0;              // exact: product is within 2^-7 of 1
  const double scaled = kd * tables::kLn2High;  // exact: |k| < 2^11
  const double w = scaled + logOfCentre;
  const double wError = (scaled - w) + logOfCentre;  // |scaled| >= |ln c| unless k = 0
  const double hi = w + rh;
  const double hiError = (w - hi) + rh;  // |w| >= |rh| unless w = 0
  const double low = (wError + hiError) + std::fma(kd, tables::kLn2Low, std::fma(-rl, rh, rl));
  const double r2 = rh * rh;
  const double* q = tables::kLogTail;
  const double tail =
      std::fma(r2, std::fma(r2, std::fma(q[5], rh, q[4]), std::fma(q[3], rh, q[2])), std::fma(q[1], rh, q[0]));
  return hi + std::fma(r2, tail, low);
}

// A positive normal x; `shift` is added to its exponent (a subnormal x
// arrives scaled by 2^52).
[[gnu::always_inline]] inline double LogOfNormal(double x, int shift) {
  const uint64_t ix = std::bit_cast<uint64_t>(x);
  const uint64_t above = ix - tables::kLogOffset;
  const int64_t k = static_cast<int64_t>(above) >> 52;
  const auto i = static_cast<size_t>((above >> 45) & 127);
  const double z = std::bit_cast<double>(ix - (above & kExponentBits));
  return LogOfParts(z, static_cast<double>(k + shift), tables::kLogCentres[i][0], tables::kLogCentres[i][1]);
}

[[gnu::always_inline]] inline double LogOfAny(double x) {
  const uint64_t ix = std::bit_cast<uint64_t>(x);
  // Anything but a positive normal number (zero, subnormal, negative, inf, NaN).
  if (ix - 0x0010000000000000ULL >= 0x7FE0000000000000ULL) [[unlikely]] {
    if (x != x) return x + x;
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (x == std::numeric_limits<double>::infinity()) return x;
    return LogOfNormal(x * 0x1p52, -52);
  }
  return LogOfNormal(x, 0);
}

// erfc x. Below 0.75 (kErfcSmall), with s = x^2,
//   erfc x = 1 - x c (1 + w(s)),   c = 2 / sqrt(pi),
// the product x c kept exact and 1 - x c with its rounding error, so that
// the difference, which cancels up to a factor 2.5 near 0.75, keeps its
// digits; the rounding of s goes into w by w's slope.
//
// From 0.75 on, with a = |x| (erfc(-a) = 2 - erfc a) and y = 1 / (a + 2),
//   erfc a = exp(-a^2) y c (1 + w(y - centre)),
// by the piece of a, [0.75, 2.25), [2.25, 6.5) or [6.5, 27.5], each with
// its own leading factor c and polynomial w of degree 13 (kErfcPieces; the
// pieces side by side, so that four values pick theirs with one
// permutation). exp(-a^2) is 2^k 2^(j/128) (1 + p(r)) for a^2 = h + l split
// exactly and -h - l = (128 k + j) ln 2 / 128 + r: the rounding of a^2 is
// taken into account, so that the far tail that the probit's
// log-likelihood reaches keeps its relative accuracy. The rounding error
// ey of y (y = yh (1 + ey)) goes into the product and, through the slope of
// w's first terms, into w; the product's large part is kept exact, so that
// little but the last addition rounds. Beyond 27.5 erfc a is below half
// the least subnormal double and comes out 0.
constexpr double kShift = 0x1.8p52;  // adding it rounds to an integer
constexpr uint64_t kShiftBits = 0x4338000000000000ULL;
constexpr double kHalfScale = 0x1p-512;  // 2^k = 2^(k + 512) 2^-512: one rounding where subnormal

[[gnu::always_inline]] inline double ErfcBelowSmall(double x) {
  const double* d = tables::kErfcSmallTail;
  const double s = x * x;
  const double sl = std::fma(x, x, -s);
  // w = d0 + s h1, h1 = d1 + s h2, h2 by Estrin's scheme: the terms in
  // pairs, the pairs with s^2, those with s^4.
  auto pair = [&](int n) { return std::fma(d[n + 1], s, d[n]); };
  const double s2 = s * s, s4 = s2 * s2;
  const double h2 = std::fma(s4, std::fma(s4, std::fma(s2, d[12], pair(10)), std::fma(s2, pair(8), pair(6))),
                             std::fma(s2, pair(4), pair(2)));
  const double h1 = std::fma(s, h2, d[1]);
  const double slope = std::fma(d[2], s + s, d[1]);
  // 1 + (hi + lo) (1 + w) with hi + lo = -x c, 1 + hi = one + oneError and
  // hi s = hs + hsl, all exactly; w's rounding of s by its slope, and the
  // low part of d1.
  const double hi = -x * tables::kErfcSmallLead;
  const double lo = std::fma(-x, tables::kErfcSmallLead, -hi);
  const double one = 1.0 + hi;
  const double oneError = (1.0 - one) + hi;
  const double hs = hi * s;
  const double hsl = std::fma(hi, s, -hs);
  double rest = std::fma(hi, std::fma(slope, sl, d[0]), lo + oneError);
  rest = std::fma(hs, tables::kErfcSmallTailLow, rest);
  rest = std::fma(hsl, h1, rest);
  rest = std::fma(lo * s, h1, rest);
  return one + std::fma(hs, h1, rest);
}

using PieceRows = const double (*)[4];

// The piece's polynomial by Estrin's scheme, as ErfcBelowSmall's.
[[gnu::always_inline]] inline double PolynomialOf(PieceRows d, int piece, double v) {
  auto pair = [&](int n) { return std::fma(d[n + 1][piece], v, d[n][piece]); };
  const double v2 = v * v, v4 = v2 * v2, v8 = v4 * v4;
  return std::fma(v8, std::fma(v4, pair(12), std::fma(v2, pair(10), pair(8))),
                  std::fma(v4, std::fma(v2, pair(6), pair(4)), std::fma(v2, pair(2), pair(0))));
}

// From kErfcSmall on, infinities and NaN included.
[[gnu::always_inline]] inline double ErfcFromSmall(double x) {
  const double a = std::abs(x);
  if (a != a) [[unlikely]]
    return x + x;
  const double ac = a < tables::kErfcLargest ? a : tables::kErfcLargest;
  const int piece = (ac >= tables::kErfcBound1) + (ac >= tables::kErfcBound2);
  // y = 1 / (a + 2) = yh (1 + ey); a + 2 = dh + dl exactly (dh - 2 is exact).
  const double dh = ac + tables::kErfcShift;
  const double dl = ac - (dh - tables::kErfcShift);
  const double yh = 1.0 / dh;
  const double ey = std::fma(-yh, dl, std::fma(-yh, dh, 1.0));
  // w at yh; its change over yh ey by the slope of its first terms.
  const PieceRows d = tables::kErfcPieces + 2;
  const double v = yh - tables::kErfcPieces[0][piece];  // exact
  const double w = PolynomialOf(d, piece, v);
  const double slope = std::fma(d[2][piece], v + v, d[1][piece]);
  // exp(-h - l) = 2^k power (1 + p + the table's error).
  const double h = ac * ac;
  const double l = std::fma(ac, ac, -h);
  const double shifted = std::fma(h, -tables::kExpScale, kShift);
  const double kd = shifted - kShift;
  const auto ki = static_cast<int64_t>(std::bit_cast<uint64_t>(shifted) - kShiftBits);
  const auto j = static_cast<size_t>(ki & 127);
  const double r = std::fma(kd, -tables::kExpStepHigh, -h) - std::fma(kd, tables::kExpStepLow, l);
  const double* e = tables::kExpTail;
  const double p = std::fma(r * r, std::fma(std::fma(std::fma(e[3], r, e[2]), r, e[1]), r, e[0]), r);
  // The power times 2^(k + 512), exact, so that nothing below rounds as a
  // subnormal but the last product.
  const double power = std::bit_cast<double>(std::bit_cast<uint64_t>(tables::kExpTwoPowers[j][0]) +
                                             (static_cast<uint64_t>((ki >> 7) + 512) << 52));
  // power yh c (1 + q) (1 + w) + power yh c slope yh ey, q = p + the
  // table's error + ey; the large part power yh c exact as big + bigError.
  const double lead = tables::kErfcPieces[1][piece];
  const double py = power * yh;
  const double pyError = std::fma(power, yh, -py);
  const double big = py * lead;
  const double bigError = std::fma(pyError, lead, std::fma(py, lead, -big));
  const double q = (p + tables::kExpTwoPowers[j][1]) + ey;
  const double small = std::fma(big, slope * (yh * ey), std::fma(big, q, bigError));
  const double tail = std::fma(big, w, std::fma(big * q, w, small));
  const double value = (big + tail) * kHalfScale;
  // 2 - value for x < 0, chosen without a branch (the signs of a column's
  // arguments follow no pattern).
  const uint64_t negative = static_cast<uint64_t>(std::bit_cast<int64_t>(x) >> 63);
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  return std::bit_cast<double>(bits ^ ((bits ^ std::bit_cast<uint64_t>(2.0 - value)) & negative));
}

[[gnu::always_inline]] inline double ErfcOfAny(double x) {
  return std::abs(x) < tables::kErfcSmall ? ErfcBelowSmall(x) : ErfcFromSmall(x);
}

}  // namespace

double LogOfWithoutFma(double x) { return LogOfAny(x); }
double ErfcOfWithoutFma(double x) { return ErfcOfAny(x); }

namespace {

#if defined(__x86_64__)
const bool kHasAvx2Fma = ProcessorHasAvx2Fma();

// The same functions where std::fma is one instruction.
[[gnu::target("avx2,fma")]] double LogFused(double x) { return LogOfAny(x); }
[[gnu::target("avx2,fma")]] double ErfcFused(double x) { return ErfcOfAny(x); }

// Four values at a time, lane by lane the operations of LogOfParts; a
// group with a value that is not a positive normal number has those
// values redone one at a time. Returns the values done.
[[gnu::target("avx2,fma")]] int LogColumnAvx2(const double* x, double* out, int m) {
  const __m256i offset = _mm256_set1_epi64x(static_cast<int64_t>(tables::kLogOffset));
  const __m256i exponent = _mm256_set1_epi64x(static_cast<int64_t>(kExponentBits));
  const __m256i flip = _mm256_set1_epi64x(0x800);
  const __m256i magic = _mm256_set1_epi64x(0x4330000000000000LL);
  const __m256d magicValue = _mm256_set1_pd(0x1p52 + 2048.0);
  const __m256d smallest = _mm256_set1_pd(std::numeric_limits<double>::min());
  const __m256d largest = _mm256_set1_pd(std::numeric_limits<double>::max());
  const __m256d one = _mm256_set1_pd(1.0), ln2High = _mm256_set1_pd(tables::kLn2High);
  const __m256d ln2Low = _mm256_set1_pd(tables::kLn2Low);
  const double* q = tables::kLogTail;
  int t = 0;
  for (; t + 4 <= m; t += 4) {
    const __m256d xv = _mm256_loadu_pd(x + t);
    const int normal = _mm256_movemask_pd(
        _mm256_and_pd(_mm256_cmp_pd(xv, smallest, _CMP_GE_OQ), _mm256_cmp_pd(xv, largest, _CMP_LE_OQ)));
    const __m256i ix = _mm256_castpd_si256(xv);
    const __m256i above = _mm256_sub_epi64(ix, offset);
    const __m256d z = _mm256_castsi256_pd(_mm256_sub_epi64(ix, _mm256_and_si256(above, exponent)));
    // k from the top 12 bits of `above`, a two's complement number, made
    // k + 2048 and read as a double's low bits.
    const __m256i biased = _mm256_xor_si256(_mm256_srli_epi64(above, 52), flip);
    const __m256d kd = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(biased, magic)), magicValue);
    // The table's pairs by 128-bit loads, indexed in the integer unit (a
    // gather is slower).
    uint64_t bits[4];
    std::memcpy(bits, x + t, sizeof bits);
    auto centre = [&](int lane) {
      return _mm_load_pd(tables::kLogCentres[((bits[lane] - tables::kLogOffset) >> 45) & 127]);
    };
    const __m256d pairs02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(centre(0)), centre(2), 1);
    const __m256d pairs13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(centre(1)), centre(3), 1);
    const __m256d inverse = _mm256_unpacklo_pd(pairs02, pairs13);
    const __m256d logOfCentre = _mm256_unpackhi_pd(pairs02, pairs13);

    const __m256d product = _mm256_mul_pd(z, inverse);
    const __m256d rl = _mm256_fmsub_pd(z, inverse, product);
    const __m256d rh = _mm256_sub_pd(product, one);
    const __m256d scaled = _mm256_mul_pd(kd, ln2High);
    const __m256d w = _mm256_add_pd(scaled, logOfCentre);
    const __m256d wError = _mm256_add_pd(_mm256_sub_pd(scaled, w), logOfCentre);
    const __m256d hi = _mm256_add_pd(w, rh);
    const __m256d hiError = _mm256_add_pd(_mm256_sub_pd(w, hi), rh);
    const __m256d low =
        _mm256_add_pd(_mm256_add_pd(wError, hiError), _mm256_fmadd_pd(kd, ln2Low, _mm256_fnmadd_pd(rl, rh, rl)));
    const __m256d r2 = _mm256_mul_pd(rh, rh);
    const __m256d c = _mm256_fmadd_pd(_mm256_set1_pd(q[5]), rh, _mm256_set1_pd(q[4]));
    const __m256d b = _mm256_fmadd_pd(_mm256_set1_pd(q[3]), rh, _mm256_set1_pd(q[2]));
    const __m256d a = _mm256_fmadd_pd(_mm256_set1_pd(q[1]), rh, _mm256_set1_pd(q[0]));
    const __m256d tail = _mm256_fmadd_pd(r2, _mm256_fmadd_pd(r2, c, b), a);
    __m256d y = _mm256_add_pd(hi, _mm256_fmadd_pd(r2, tail, low));
    if (normal != 15) [[unlikely]] {
      alignas(32) double xs[4], ys[4];
      _mm256_store_pd(xs, xv);
      _mm256_store_pd(ys, y);
      for (int lane = 0; lane < 4; ++lane)
        if (!(normal >> lane & 1)) ys[lane] = LogFused(xs[lane]);
      y = _mm256_load_pd(ys);
    }
    _mm256_storeu_pd(out + t, y);
  }
  return t;
}

[[gnu::target("avx2,fma")]] inline __m256d SmallTail(int n) { return _mm256_set1_pd(tables::kErfcSmallTail[n]); }

// ErfcBelowSmall on four values.
[[gnu::target("avx2,fma")]] inline __m256d ErfcBelowSmallFour(__m256d x) {
  auto c = SmallTail;
  const __m256d s = _mm256_mul_pd(x, x);
  const __m256d sl = _mm256_fmsub_pd(x, x, s);
  const __m256d s2 = _mm256_mul_pd(s, s), s4 = _mm256_mul_pd(s2, s2);
  const __m256d p23 = _mm256_fmadd_pd(c(3), s, c(2)), p45 = _mm256_fmadd_pd(c(5), s, c(4));
  const __m256d p67 = _mm256_fmadd_pd(c(7), s, c(6)), p89 = _mm256_fmadd_pd(c(9), s, c(8));
  const __m256d p1011 = _mm256_fmadd_pd(c(11), s, c(10));
  const __m256d h2 =
      _mm256_fmadd_pd(s4, _mm256_fmadd_pd(s4, _mm256_fmadd_pd(s2, c(12), p1011), _mm256_fmadd_pd(s2, p89, p67)),
                      _mm256_fmadd_pd(s2, p45, p23));
  const __m256d h1 = _mm256_fmadd_pd(s, h2, c(1));
  const __m256d slope = _mm256_fmadd_pd(c(2), _mm256_add_pd(s, s), c(1));
  const __m256d lead = _mm256_set1_pd(tables::kErfcSmallLead), one = _mm256_set1_pd(1.0);
  const __m256d minusX = _mm256_xor_pd(x, _mm256_set1_pd(-0.0));
  const __m256d hi = _mm256_mul_pd(minusX, lead);
  const __m256d lo = _mm256_fmsub_pd(minusX, lead, hi);
  const __m256d sum = _mm256_add_pd(one, hi);
  const __m256d sumError = _mm256_add_pd(_mm256_sub_pd(one, sum), hi);
  const __m256d hs = _mm256_mul_pd(hi, s);
  const __m256d hsl = _mm256_fmsub_pd(hi, s, hs);
  __m256d rest = _mm256_fmadd_pd(hi, _mm256_fmadd_pd(slope, sl, c(0)), _mm256_add_pd(lo, sumError));
  rest = _mm256_fmadd_pd(hs, _mm256_set1_pd(tables::kErfcSmallTailLow), rest);
  rest = _mm256_fmadd_pd(hsl, h1, rest);
  rest = _mm256_fmadd_pd(_mm256_mul_pd(lo, s), h1, rest);
  return _mm256_add_pd(sum, _mm256_fmadd_pd(hs, h1, rest));
}

// The rows of kErfcPieces that four values of the given pieces take: for
// 64-bit lane piece p the 32-bit elements 2p and 2p + 1 of a row.
[[gnu::target("avx2,fma")]] inline __m256d PieceRow(int row, __m256i pick) {
  return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(_mm256_load_pd(tables::kErfcPieces[row])), pick));
}

[[gnu::target("avx2,fma")]] inline __m256d PairOf(int n, __m256i pick, __m256d v) {
  return _mm256_fmadd_pd(PieceRow(n + 3, pick), v, PieceRow(n + 2, pick));
}

// ErfcFromSmall on four values.
[[gnu::target("avx2,fma")]] inline __m256d ErfcFromSmallFour(__m256d xv) {
  const __m256d sign = _mm256_set1_pd(-0.0), two = _mm256_set1_pd(2.0), one = _mm256_set1_pd(1.0);
  const __m256d shift = _mm256_set1_pd(kShift), yShift = _mm256_set1_pd(tables::kErfcShift);
  const __m256i shiftBits = _mm256_set1_epi64x(static_cast<int64_t>(kShiftBits));
  const double* e = tables::kExpTail;
  const __m256d ac = _mm256_min_pd(_mm256_andnot_pd(sign, xv), _mm256_set1_pd(tables::kErfcLargest));  // NaN: largest
  // A comparison that holds is -1 in both 32-bit halves of its lane: less
  // twice their sum, the pick of the first piece moves on to the lane's own.
  const __m256i above =
      _mm256_add_epi32(_mm256_castpd_si256(_mm256_cmp_pd(ac, _mm256_set1_pd(tables::kErfcBound1), _CMP_GE_OQ)),
                       _mm256_castpd_si256(_mm256_cmp_pd(ac, _mm256_set1_pd(tables::kErfcBound2), _CMP_GE_OQ)));
  const __m256i pick = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi64x(int64_t{1} << 32), above), above);

  const __m256d dh = _mm256_add_pd(ac, yShift);
  const __m256d dl = _mm256_sub_pd(ac, _mm256_sub_pd(dh, yShift));
  const __m256d yh = _mm256_div_pd(one, dh);
  const __m256d ey = _mm256_fnmadd_pd(yh, dl, _mm256_fnmadd_pd(yh, dh, one));
  const __m256d v = _mm256_sub_pd(yh, PieceRow(0, pick));
  const __m256d d1 = PieceRow(3, pick), d2 = PieceRow(4, pick);
  const __m256d v2 = _mm256_mul_pd(v, v), v4 = _mm256_mul_pd(v2, v2), v8 = _mm256_mul_pd(v4, v4);
  const __m256d w = _mm256_fmadd_pd(
      v8, _mm256_fmadd_pd(v4, PairOf(12, pick, v), _mm256_fmadd_pd(v2, PairOf(10, pick, v), PairOf(8, pick, v))),
      _mm256_fmadd_pd(v4, _mm256_fmadd_pd(v2, PairOf(6, pick, v), PairOf(4, pick, v)),
                      _mm256_fmadd_pd(v2, PairOf(2, pick, v), _mm256_fmadd_pd(d1, v, PieceRow(2, pick)))));
  const __m256d slope = _mm256_fmadd_pd(d2, _mm256_add_pd(v, v), d1);

  const __m256d h = _mm256_mul_pd(ac, ac);
  const __m256d l = _mm256_fmsub_pd(ac, ac, h);
  const __m256d shifted = _mm256_fmadd_pd(h, _mm256_set1_pd(-tables::kExpScale), shift);
  const __m256d kd = _mm256_sub_pd(shifted, shift);
  const __m256i ki = _mm256_sub_epi64(_mm256_castpd_si256(shifted), shiftBits);
  alignas(32) uint64_t j[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(j), _mm256_and_si256(ki, _mm256_set1_epi64x(127)));
  const __m256d r = _mm256_sub_pd(_mm256_fmsub_pd(kd, _mm256_set1_pd(-tables::kExpStepHigh), h),
                                  _mm256_fmadd_pd(kd, _mm256_set1_pd(tables::kExpStepLow), l));
  const __m256d poly = _mm256_fmadd_pd(
      _mm256_fmadd_pd(_mm256_fmadd_pd(_mm256_set1_pd(e[3]), r, _mm256_set1_pd(e[2])), r, _mm256_set1_pd(e[1])), r,
      _mm256_set1_pd(e[0]));
  const __m256d p = _mm256_fmadd_pd(_mm256_mul_pd(r, r), poly, r);
  // The table's pairs by 128-bit loads (a gather is slower).
  const __m256d pairs02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(tables::kExpTwoPowers[j[0]])),
                                               _mm_load_pd(tables::kExpTwoPowers[j[2]]), 1);
  const __m256d pairs13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(tables::kExpTwoPowers[j[1]])),
                                               _mm_load_pd(tables::kExpTwoPowers[j[3]]), 1);
  // 2^(k + 512), k = floor(ki / 128), into the power's exponent: the bits
  // that a logical shift gets wrong are shifted out.
  const __m256i scale = _mm256_slli_epi64(_mm256_add_epi64(_mm256_srli_epi64(ki, 7), _mm256_set1_epi64x(512)), 52);
  const __m256d power =
      _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(_mm256_unpacklo_pd(pairs02, pairs13)), scale));
  const __m256d powerError = _mm256_unpackhi_pd(pairs02, pairs13);

  const __m256d lead = PieceRow(1, pick);
  const __m256d py = _mm256_mul_pd(power, yh);
  const __m256d pyError = _mm256_fmsub_pd(power, yh, py);
  const __m256d big = _mm256_mul_pd(py, lead);
  const __m256d bigError = _mm256_fmadd_pd(pyError, lead, _mm256_fmsub_pd(py, lead, big));
  const __m256d q = _mm256_add_pd(_mm256_add_pd(p, powerError), ey);
  const __m256d small =
      _mm256_fmadd_pd(big, _mm256_mul_pd(slope, _mm256_mul_pd(yh, ey)), _mm256_fmadd_pd(big, q, bigError));
  const __m256d tail = _mm256_fmadd_pd(big, w, _mm256_fmadd_pd(_mm256_mul_pd(big, q), w, small));
  const __m256d value = _mm256_mul_pd(_mm256_add_pd(big, tail), _mm256_set1_pd(kHalfScale));
  const __m256d withSign = _mm256_blendv_pd(value, _mm256_sub_pd(two, value), xv);  // by the sign of x
  return _mm256_blendv_pd(withSign, _mm256_add_pd(xv, xv), _mm256_cmp_pd(xv, xv, _CMP_UNORD_Q));
}

// For each set of lanes (a 4-bit mask), the permutation that moves those
// lanes' doubles to the front in order (32-bit elements 2l and 2l + 1 for
// lane l), the same for their 32-bit row numbers (bytes 4l to 4l + 3), and
// how many they are.
struct Compress {
  alignas(32) int32_t doubles[16][8];
  alignas(16) int8_t rows[16][16];
  int count[16];
};
constexpr Compress kCompress = [] {
  Compress c{};
  for (int mask = 0; mask < 16; ++mask) {
    int n = 0;
    for (int lane = 0; lane < 4; ++lane) {
      if (!(mask >> lane & 1)) continue;
      c.doubles[mask][2 * n] = 2 * lane;
      c.doubles[mask][2 * n + 1] = 2 * lane + 1;
      for (int b = 0; b < 4; ++b) c.rows[mask][4 * n + b] = static_cast<int8_t>(4 * lane + b);
      ++n;
    }
    c.count[mask] = n;
  }
  return c;
}();

// A column in groups of up to kGroup values: every value by the form below
// kErfcSmall, four at a time; the values from kErfcSmall on (NaN too)
// packed side by side as that pass meets them, taken four at a time by
// their own form and put in their places. Each form runs only on the
// values that take it, however the two kinds mix. Returns the values done.
[[gnu::target("avx2,fma")]] int ErfcColumnAvx2(const double* x, double* out, int m) {
  constexpr int kGroup = 256;
  alignas(32) double far[kGroup];
  alignas(16) int32_t rows[kGroup];
  const __m256d sign = _mm256_set1_pd(-0.0), small = _mm256_set1_pd(tables::kErfcSmall);
  const __m128i four = _mm_set1_epi32(4);
  int done = 0;
  while (m - done >= 4) {
    const int end = done + std::min(kGroup, (m - done) & ~3);
    int count = 0;
    __m128i row = _mm_setr_epi32(done, done + 1, done + 2, done + 3);
    for (int t = done; t < end; t += 4, row = _mm_add_epi32(row, four)) {
      const __m256d xv = _mm256_loadu_pd(x + t);
      const int fromSmall =
          _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, xv), small, _CMP_NLT_UQ));  // NaN too
      // Packed without a branch: whether a value is small follows no pattern.
      const __m256i pack = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompress.doubles[fromSmall]));
      _mm256_storeu_pd(far + count, _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(xv), pack)));
      _mm_storeu_si128(
          reinterpret_cast<__m128i*>(rows + count),
          _mm_shuffle_epi8(row, _mm_load_si128(reinterpret_cast<const __m128i*>(kCompress.rows[fromSmall]))));
      count += kCompress.count[fromSmall];
      _mm256_storeu_pd(out + t, ErfcBelowSmallFour(xv));
    }
    int i = 0;
    for (; i + 4 <= count; i += 4) _mm256_store_pd(far + i, ErfcFromSmallFour(_mm256_load_pd(far + i)));
    for (; i < count; ++i) far[i] = ErfcFused(far[i]);
    for (i = 0; i < count; ++i) out[rows[i]] = far[i];
    done = end;
  }
  return done;
}
#endif

}  // namespace

double LogOf(double x) {
#if defined(__x86_64__)
  if (kHasAvx2Fma) return LogFused(x);
#endif
  return LogOfWithoutFma(x);
}

double ErfcOf(double x) {
#if defined(__x86_64__)
  if (kHasAvx2Fma) return ErfcFused(x);
#endif
  return ErfcOfWithoutFma(x);
}

namespace {

// A column by `four` (the values it does, four at a time) where the
// processor has AVX2 and fused multiply-add, the rest by `one`.
using FourAtATime = int (*)(const double*, double*, int);
void ColumnBy([[maybe_unused]] FourAtATime four, double (*one)(double), const double* x, double* out, int m) {
  int t = 0;
#if defined(__x86_64__)
  if (kHasAvx2Fma) t = four(x, out, m);
#endif
  for (; t < m; ++t) out[t] = one(x[t]);
}

#if defined(__x86_64__)
constexpr FourAtATime kLogFour = LogColumnAvx2, kErfcFour = ErfcColumnAvx2;
#else
constexpr FourAtATime kLogFour = nullptr, kErfcFour = nullptr;
#endif

}  // namespace

void LogColumn(const double* x, double* out, int m) { ColumnBy(kLogFour, LogOf, x, out, m); }

void ErfcColumn(const double* x, double* out, int m) { ColumnBy(kErfcFour, ErfcOf, x, out, m); }

}  // namespace tav
