/*
 * Scales by the power of two of the largest finite magnitude, so differences and ratios are formed
 * on numbers near 1.
 */
#include "num/core/power_of_two_scale.h"

#include <algorithm>
#include <cmath>

namespace tav {

int PowerOfTwoExponent(std::span<const double> values) {
  double largest = 0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  return largest > 0 ? std::ilogb(largest) : 0;
}

std::vector<double> ScaledByPowerOfTwo(std::span<const double> values, int exponent) {
  std::vector<double> out(values.begin(), values.end());
  if (exponent != 0)
    for (double& v : out) v = std::ldexp(v, -exponent);
  return out;
}

double FractionOfRange(double v, double low, double high) {
  const double bounds[] = {low, high};
  // For -1e308 and 1e308, e is 1023: the bounds become about -1.11 and 1.11, their spread a finite
  // 2.22.
  const int e = PowerOfTwoExponent(bounds);
  return (std::ldexp(v, -e) - std::ldexp(low, -e)) / (std::ldexp(high, -e) - std::ldexp(low, -e));
}

}  // namespace tav
