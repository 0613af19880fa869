#include "num/distributions/beta_tail.h"

#include <boost/math/special_functions/beta.hpp>

#include "num/distributions/special_function_policy.h"

namespace tav {
namespace {

// I(z; a, b), or 1 - I when complement. The library's functions are good to
// their last bits where they are small; near 1 they can be some 1e-13 off,
// while 1 less the other one, then below one half, is good to the rounding
// of 1.
double BetaOrComplement(double a, double b, double z, bool complement) {
  const SpecialFunctionPolicy policy;
  const double v = complement ? boost::math::ibetac(a, b, z, policy) : boost::math::ibeta(a, b, z, policy);
  if (!(v > 0.5)) return v;
  return 1 - (complement ? boost::math::ibeta(a, b, z, policy) : boost::math::ibetac(a, b, z, policy));
}

}  // namespace

double RegularizedBetaTail(double a, double b, double u, double v, bool upper) {
  const double s = u + v;
  // I(z; a, b) = 1 - I(1 - z; b, a).
  if (u <= v) return BetaOrComplement(a, b, u / s, upper);
  return BetaOrComplement(b, a, v / s, !upper);
}

}  // namespace tav
