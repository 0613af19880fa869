#include "num/nonlinear/fixed_point.h"

#include <cmath>

namespace tav {

namespace {

constexpr double kWidth = 1e-6;

double Power(double z, double a) { return std::exp(a * std::log(z)); }

enum class Move { LowerWhenTrue, UpperWhenTrue };

// Bisection on [lo, hi]: "above" is the test of the table of each pattern;
// when it holds, the end named by move goes to the midpoint.
template <class Test>
double Bisect(double lo, double hi, Test above, Move move, int maxPasses) {
  double mid = 0.5 * (lo + hi);
  for (int pass = 0; hi - lo > kWidth; ++pass) {
    if (pass == maxPasses) return kFixedPointNoConvergence;
    if (above(mid) == (move == Move::LowerWhenTrue))
      lo = mid;
    else
      hi = mid;
    const double next = 0.5 * (lo + hi);
    if (next == mid) break;  // the bracket is as narrow as the doubles allow
    mid = next;
  }
  return mid;
}

// a < 1, b > 0, c < 0: upward from the point where z^a = b z.
double BisectUpFromBRoot(double a, double b, double c, const FixedPointCaps& caps) {
  const double lo = std::exp(std::log(b) / (a - 1.0));
  double hi = lo + 10.0;
  for (int i = 0; Power(hi, a) > b * hi + c; ++i) {
    hi *= 10.0;
    if (!std::isfinite(hi) || i == caps.widening) return kFixedPointOverflow;
  }
  return Bisect(
      lo, hi, [&](double z) { return Power(z, a) > b * z + c; }, Move::LowerWhenTrue, caps.bisection);
}

// b < 0, c > 0: downward from the point where z^a = c.
double BisectDownFromCRoot(double a, double b, double c, const FixedPointCaps& caps) {
  const double hi = std::exp(std::log(c) / a);
  double lo = hi / 10.0;
  for (int i = 0; Power(lo, a) > b * lo + c; ++i) {
    lo /= 10.0;
    if (lo == 0.0 || i == caps.widening) return kFixedPointOverflow;
  }
  return Bisect(
      lo, hi, [&](double z) { return Power(z, a) > b * z + c; }, Move::UpperWhenTrue, caps.bisection);
}

// a > 1, b > 0, c > 0: upward from the point where z^a = c.
double BisectUpFromCRoot(double a, double b, double c, const FixedPointCaps& caps) {
  const double lo = std::exp(std::log(c) / a);
  double hi = lo + 10.0;
  for (int i = 0; Power(hi, a) < b * hi + c; ++i) {
    hi *= 10.0;
    if (!std::isfinite(hi) || i == caps.widening) return kFixedPointOverflow;
  }
  return Bisect(
      lo, hi, [&](double z) { return Power(z, a) < b * z + c; }, Move::LowerWhenTrue, caps.bisection);
}

double Bisection(double a, double b, double c, const FixedPointCaps& caps) {
  double root = kFixedPointNoPattern;
  if (a < 1.0 && b > 0.0 && c < 0.0)
    root = BisectUpFromBRoot(a, b, c, caps);
  else if (b < 0.0 && c > 0.0 && a != 1.0)
    root = BisectDownFromCRoot(a, b, c, caps);
  else if (a > 1.0 && b > 0.0 && c > 0.0)
    root = BisectUpFromCRoot(a, b, c, caps);
  if (std::isnan(root) || std::isinf(root)) return kFixedPointOverflow;
  return root;
}

}  // namespace

double SolveFixedPoint(double a, double b, double c, const FixedPointCaps& caps) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) return kFixedPointNoPattern;
  if (a <= 0.0) return kFixedPointNonPositivePower;
  if (a < 1.0) {
    const double bc = b * c;
    if (bc > 0.0) return kFixedPointNotUniqueOrNone;
    if (bc == 0.0) {
      if (c < 0.0) return kFixedPointNoRootNegativeC;
      if (c == 0.0) return b <= 0.0 ? kFixedPointNoRootZeroC : kFixedPointNotUniqueZeroC;
      return std::exp(std::log(c) / a);
    }
    return Bisection(a, b, c, caps);
  }
  if (a == 1.0) {
    if (c * (1.0 - b) > 0.0) return c / (1.0 - b);
    return kFixedPointNoPositiveRootLinear;
  }
  if (c <= 0.0) return b > 0.0 ? kFixedPointNotUniqueNonPositiveC : kFixedPointNoRootNonPositive;
  if (b == 0.0) return std::exp(std::log(c) / a);
  return Bisection(a, b, c, caps);
}

}  // namespace tav
