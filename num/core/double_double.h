#pragma once
// Double-double numbers: an unevaluated sum hi + lo of two doubles with
// |lo| <= ulp(hi)/2, carrying about 32 significant decimal digits. The
// estimators keep their moment matrices in this form: a product of two
// regressor values is formed exactly and summed without loss, so that an
// ill-conditioned X'X (polynomial regressors, trending series) still yields
// the digits its data hold. The arithmetic is the classical error-free
// transformation (the two-sum, the split two-product, or a fused
// multiply-add where the target has one in hardware).
//
// The algorithms depend on each operation being rounded once, in the order
// written; the build must not use -ffast-math or contract a * b + c into a
// fused operation in the split below (the split is used only where the
// target has no fused multiply-add, so no contraction can happen there).
#include <cmath>

namespace tav {

struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;

  constexpr DoubleDouble() = default;
  constexpr DoubleDouble(double value) : hi(value), lo(0.0) {}  // NOLINT(google-explicit-constructor)
  constexpr DoubleDouble(double high, double low) : hi(high), lo(low) {}

  // The nearest double.
  constexpr double value() const { return hi + lo; }
};

namespace dd {

// s + e = a + b exactly, s = fl(a + b).
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// s + e = a + b exactly when |a| >= |b| (or a = 0).
inline DoubleDouble QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Veltkamp's split: a = high + low, each with at most 26 significant bits,
// so that products of the halves are exact in double. Used only on targets
// without a fused multiply-add, where no compiler can contract c - a into
// one (which would spoil the split).
struct Split {
  double high, low;
};
inline Split SplitOf(double a) {
  constexpr double kFactor = 134217729.0;  // 2^27 + 1
  const double c = kFactor * a;
  const double high = c - (c - a);
  return {high, a - high};
}

#if defined(__FP_FAST_FMA)
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}
#else
// Dekker's product from halves found once per value.
inline DoubleDouble TwoProduct(double a, const Split& sa, double b, const Split& sb) {
  const double p = a * b;
  const double e = ((sa.high * sb.high - p) + sa.high * sb.low + sa.low * sb.high) + sa.low * sb.low;
  return {p, e};
}
inline DoubleDouble TwoProduct(double a, double b) { return TwoProduct(a, SplitOf(a), b, SplitOf(b)); }
#endif

}  // namespace dd

inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b) {
  // The accurate sum: both halves added with their errors kept.
  DoubleDouble s = dd::TwoSum(a.hi, b.hi);
  const DoubleDouble t = dd::TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = dd::QuickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return dd::QuickTwoSum(s.hi, s.lo);
}

inline DoubleDouble operator-(const DoubleDouble& a) { return {-a.hi, -a.lo}; }
inline DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) { return a + (-b); }

inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b) {
  DoubleDouble p = dd::TwoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return dd::QuickTwoSum(p.hi, p.lo);
}

inline DoubleDouble operator/(const DoubleDouble& a, const DoubleDouble& b) {
  // Long division: a first quotient, then the remainder divided once more.
  const double q1 = a.hi / b.hi;
  DoubleDouble r = a - DoubleDouble(q1) * b;
  const double q2 = r.hi / b.hi;
  r = r - DoubleDouble(q2) * b;
  const double q3 = r.hi / b.hi;
  return DoubleDouble(dd::QuickTwoSum(q1, q2)) + DoubleDouble(q3);
}

inline DoubleDouble& operator+=(DoubleDouble& a, const DoubleDouble& b) { return a = a + b; }
inline DoubleDouble& operator-=(DoubleDouble& a, const DoubleDouble& b) { return a = a - b; }
inline DoubleDouble& operator*=(DoubleDouble& a, const DoubleDouble& b) { return a = a * b; }
inline DoubleDouble& operator/=(DoubleDouble& a, const DoubleDouble& b) { return a = a / b; }

inline bool operator<(const DoubleDouble& a, const DoubleDouble& b) {
  return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}
inline bool operator>(const DoubleDouble& a, const DoubleDouble& b) { return b < a; }
inline bool operator<=(const DoubleDouble& a, const DoubleDouble& b) { return !(b < a); }
inline bool operator>=(const DoubleDouble& a, const DoubleDouble& b) { return !(a < b); }
inline bool operator==(const DoubleDouble& a, const DoubleDouble& b) { return a.hi == b.hi && a.lo == b.lo; }

inline DoubleDouble Abs(const DoubleDouble& a) { return a.hi < 0 || (a.hi == 0 && a.lo < 0) ? -a : a; }

inline DoubleDouble Sqrt(const DoubleDouble& a) {
  if (a.hi <= 0) return DoubleDouble(a.hi == 0 ? 0.0 : std::sqrt(a.hi));  // NaN below 0
  // One Newton step from the double root doubles its digits.
  const double x = std::sqrt(a.hi);
  const DoubleDouble x2 = dd::TwoProduct(x, x);
  const double correction = ((a - x2).hi) / (2 * x);
  return dd::QuickTwoSum(x, correction);
}

}  // namespace tav
