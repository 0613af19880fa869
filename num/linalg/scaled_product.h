#pragma once
// A product of many factors (the pivots of an elimination, a diagonal, the
// powers of ten of its scaling) as m x 2^e with 0.5 <= |m| < 1, so that it
// can pass far beyond the range of doubles on its way. The mantissa is kept
// in long double, whose eleven further bits and wider exponent make the
// rounding to a double at the end the one rounding that shows: a product
// the doubles hold exactly comes out exactly, a subnormal one included.
#include <cmath>

namespace tav {

class ScaledProduct {
 public:
  void Multiply(double d) { Normalize(m_ * static_cast<long double>(d)); }
  // 10^k = 5^k x 2^k; the powers of five are exact in long double up to
  // 5^27, and a negative power divides instead of multiplying by a
  // reciprocal that would already be rounded.
  void MultiplyPowerOfTen(long k) {
    e_ += k;
    constexpr long double kFive20 = 95367431640625.0L;  // 5^20
    for (; k >= 20; k -= 20) Normalize(m_ * kFive20);
    for (; k <= -20; k += 20) Normalize(m_ / kFive20);
    long double five = 1;
    for (long i = 0; i < (k < 0 ? -k : k); ++i) five *= 5;
    if (k > 0) Normalize(m_ * five);
    if (k < 0) Normalize(m_ / five);
  }
  void MultiplyPowerOfTwo(long k) { e_ += k; }
  double Value() const {
    if (m_ == 0) return 0;
    if (e_ > 5000) return std::copysign(HUGE_VAL, static_cast<double>(m_));
    if (e_ < -5000) return std::copysign(0.0, static_cast<double>(m_));
    // Every double, the subnormal ones too, is a normal long double: the
    // conversion is the one rounding to the double's grid.
    return static_cast<double>(std::ldexp(m_, static_cast<int>(e_)));
  }

 private:
  void Normalize(long double v) {
    int k = 0;
    m_ = std::frexp(v, &k);
    e_ += k;
  }
  long double m_ = 0.5L;
  long e_ = 1;
};

}  // namespace tav
