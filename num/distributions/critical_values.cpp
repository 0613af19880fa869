#include "num/distributions/critical_values.h"

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <functional>
#include <limits>

namespace tav {
namespace {

constexpr double kTolerance = 1e-5;
constexpr int kBracketGuard = 1100;  // halving or doubling a double from 1 ends within this
constexpr int kBisectionGuard = 200;

using NoThrow =
    boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

// The search shared by both distributions; twoSided is decreasing in x.
DistributionValue TwoSidedCritical(double level, const std::function<double(double)>& twoSided) {
  if (!(level > 0 && level < 100)) return {};
  const double L = level / 100;
  int steps = 0;
  const double P1 = twoSided(1);
  double x = 1, P = P1;
  while (!(P > L)) {
    if (++steps > kBracketGuard) return {x, NumericStatus::NoConvergence, steps};
    x /= 2;
    P = twoSided(x);
  }
  double lo = x;
  x = 1;
  if (P1 >= L) {
    do {
      if (++steps > kBracketGuard) return {x, NumericStatus::NoConvergence, steps};
      x *= 2;
      P = twoSided(x);
    } while (!(P < L));
  }
  double hi = x;
  for (int i = 0; i < kBisectionGuard; ++i) {
    const double m = (lo + hi) / 2;
    ++steps;
    P = twoSided(m);
    if (std::fabs(L - P) <= kTolerance) return {m, NumericStatus::Success, steps};
    if (P > L)
      lo = m;
    else
      hi = m;
  }
  return {(lo + hi) / 2, NumericStatus::NoConvergence, steps};
}

}  // namespace

DistributionValue NormalCriticalChecked(double level) {
  return TwoSidedCritical(level, [](double x) { return NormalTwoSidedP(x); });
}
double NormalCritical(double level) { return NormalCriticalChecked(level).value; }

double TTwoSidedP(double x, int df) {
  if (!(x >= 0) || df < 1) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(x)) return 0;
  const double k = df;
  return boost::math::ibeta(k / 2, 0.5, k / (k + x * x), NoThrow());
}

DistributionValue TCriticalChecked(int df, double level) {
  if (df < 1) return {};
  if (df > 500) return NormalCriticalChecked(level);
  return TwoSidedCritical(level, [df](double x) { return TTwoSidedP(x, df); });
}
double TCritical(int df, double level) { return TCriticalChecked(df, level).value; }

}  // namespace tav
