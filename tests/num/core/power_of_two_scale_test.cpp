// Positions in a range and the exponents of the scaling, at the ends of the
// double range where the plain differences overflow or lose their digits.
#include "num/core/power_of_two_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::RelAbs;

TEST(PowerOfTwoScale, PositionsInARangeOfAnyScale) {
  const double largest = std::numeric_limits<double>::max();
  const double smallest = std::numeric_limits<double>::denorm_min();
  struct Case {
    double v, low, high, fraction;
  };
  const std::vector<Case> cases = {
      {3, 1, 5, 0.5},
      {0, -largest, largest, 0.5},                  // the spread overflows
      {largest, -largest, largest, 1.0},            //
      {-0.5e308, -1.5e308, 1.5e308, 1.0 / 3.0},     //
      {3e-300, 1e-300, 5e-300, 0.5},                //
      {3 * smallest, smallest, 5 * smallest, 0.5},  // subnormals, exact after scaling
      {7, 1, 5, 1.5},                               // outside the range: beyond 1
  };
  for (const Case& c : cases) EXPECT_CLOSE(FractionOfRange(c.v, c.low, c.high), c.fraction, RelAbs(1e-15, 0)) << c.v;
}

TEST(PowerOfTwoScale, TheLargestMagnitudeScalesIntoOneToTwo) {
  const std::vector<double> values = {-3e300, 1e-10, 2e299, INFINITY};
  const int e = PowerOfTwoExponent(values);
  const std::vector<double> scaled = ScaledByPowerOfTwo(values, e);
  EXPECT_GE(std::fabs(scaled[0]), 1.0);
  EXPECT_LT(std::fabs(scaled[0]), 2.0);
  // Exact: back by the same power of two.
  EXPECT_EQ(std::ldexp(scaled[2], e), 2e299);
  EXPECT_EQ(PowerOfTwoExponent(std::vector<double>{0, 0}), 0);
  EXPECT_EQ(PowerOfTwoExponent(std::vector<double>{}), 0);
  EXPECT_EQ(PowerOfTwoExponent(std::vector<double>{1e-310}), std::ilogb(1e-310));
}

}  // namespace
}  // namespace tav
