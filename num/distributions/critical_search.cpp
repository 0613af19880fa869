#include "num/distributions/critical_search.h"

#include <cmath>

namespace tav {
namespace {

constexpr double kCriticalTolerance = 1e-5;
// Halving or doubling 1 leaves the double range after about 1075 steps, and a
// bisection exhausts the bits of its bracket after about 60.
constexpr int kBracketGuard = 1100;
constexpr int kBisectionGuard = 200;

}  // namespace

DistributionValue SearchCriticalValue(double probability, const std::function<double(double)>& upper) {
  const double L = probability;
  int steps = 0;
  const double P1 = upper(1);
  double x = 1;
  double P = P1;
  while (!(P > L)) {
    if (++steps > kBracketGuard) return {x, NumericStatus::NoConvergence, steps};
    x /= 2;
    P = upper(x);
  }
  double lo = x;

  x = 1;
  if (P1 >= L) {
    do {
      if (++steps > kBracketGuard) return {x, NumericStatus::NoConvergence, steps};
      x *= 2;
      P = upper(x);
    } while (!(P < L));
  }
  double hi = x;

  for (int i = 0; i < kBisectionGuard; ++i) {
    const double m = (lo + hi) / 2;
    // The bracket has shrunk to two neighbouring doubles: the tail steps
    // over the level between them (a tail computed from a single-precision
    // argument moves in steps), and the step is the value.
    if (m == lo || m == hi) return {m, NumericStatus::NumericalIssue, steps};
    ++steps;
    P = upper(m);
    if (std::fabs(L - P) <= kCriticalTolerance) return {m, NumericStatus::Success, steps};
    if (P > L)
      lo = m;
    else
      hi = m;
  }
  return {(lo + hi) / 2, NumericStatus::NoConvergence, steps};
}

}  // namespace tav
