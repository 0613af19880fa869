#include "num/distributions/critical_search.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>

#include "num/distributions/special_function_policy.h"

namespace tav {
namespace {

// Halving or doubling 1 leaves the double range after about 1075 steps, and
// even a bisection exhausts the bits of a bracket [x, 2x] after about 53.
constexpr int kBracketGuard = 1100;
constexpr boost::uintmax_t kSolverGuard = 200;

}  // namespace

DistributionValue SearchCriticalValue(double probability, const std::function<double(double)>& upper) {
  const double L = probability;
  int steps = 1;
  double x = 1;
  double P = upper(x);
  if (std::isnan(P)) return {x, NumericStatus::NoConvergence, steps};
  if (P == L) return {x, NumericStatus::Success, steps};

  // lo keeps a tail above the level, hi one below; each step moves by a
  // factor of 2, so the bracket found is [x, 2x].
  double lo = x, hi = x, pLo = P, pHi = P;
  if (P > L) {
    while (!(pHi <= L)) {
      if (++steps > kBracketGuard || std::isnan(pHi) || std::isinf(hi))
        return {hi, NumericStatus::NoConvergence, steps};
      lo = hi;
      pLo = pHi;
      hi *= 2;
      pHi = upper(hi);
    }
  } else {
    while (!(pLo >= L)) {
      if (++steps > kBracketGuard || std::isnan(pLo) || lo == 0) return {lo, NumericStatus::NoConvergence, steps};
      hi = lo;
      pHi = pLo;
      lo /= 2;
      pLo = upper(lo);
    }
  }
  if (pLo == L) return {lo, NumericStatus::Success, steps};
  if (pHi == L) return {hi, NumericStatus::Success, steps};

  // The bracket [lo, 2 lo] is narrowed by the library's bracketing solver
  // (interpolation safeguarded by bisection) until its ends are neighbouring
  // doubles: some ten tail evaluations where bisection takes fifty.
  bool failed = false;
  auto f = [&](double c) {
    if (c == lo) return pLo - L;
    if (c == hi) return pHi - L;
    ++steps;
    const double p = upper(c);
    if (std::isnan(p)) failed = true;
    return failed ? 0.0 : p - L;
  };
  boost::uintmax_t iterations = kSolverGuard;
  const auto [a, b] = boost::math::tools::toms748_solve(
      f, lo, hi, pLo - L, pHi - L,
      [](double u, double v) { return std::nextafter(std::min(u, v), std::max(u, v)) >= std::max(u, v); }, iterations,
      SpecialFunctionPolicy());
  if (failed) return {a, NumericStatus::NoConvergence, steps};
  if (iterations >= kSolverGuard) return {a + (b - a) / 2, NumericStatus::NoConvergence, steps};
  if (a == b) return {a, NumericStatus::Success, steps};
  // Of the two neighbouring doubles the one whose tail is nearer the level.
  return {std::fabs(f(a)) <= std::fabs(f(b)) ? a : b, NumericStatus::Success, steps};
}

}  // namespace tav
