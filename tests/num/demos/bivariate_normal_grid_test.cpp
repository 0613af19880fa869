// The bivariate normal density and its grid against the closed form in
// NumPy (tests/reference/demos/bivariate_normal_grid.py), point by point
// in the grid's order.
#include "num/demos/bivariate_normal_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

// The same closed form by another road (the inverse of the covariance
// matrix against the quadratic form written out): a few roundings of
// values of moderate size apart, except where the exponent is large; at the
// corners of a range of 5 it reaches 25, which multiplies the rounding of
// the exponent's argument.
TEST(BivariateNormalGrid, AgreesWithTheClosedFormInGridOrder) {
  const auto rows = test::ReferenceNumberRows("demos", "bivariate_normal_grid.csv");
  ASSERT_GT(rows.size(), 900u);
  double lastCase = -1;
  SurfaceGrid g;
  for (const auto& r : rows) {
    const double vy = r[0], rho = r[1];
    const int range = static_cast<int>(r[2]), mx = static_cast<int>(r[3]), my = static_cast<int>(r[4]);
    const double key = vy * 1000 + rho * 10 + range;
    if (key != lastCase) {
      g = BivariateNormalGrid(vy, rho, range, mx, my);
      lastCase = key;
      ASSERT_EQ(g.values.size(), static_cast<size_t>(mx) * static_cast<size_t>(my));
      EXPECT_EQ(g.xMin, -range);
      EXPECT_EQ(g.yMax, range);
    }
    const int i = static_cast<int>(r[5]) - 1, j = static_cast<int>(r[6]) - 1;
    SCOPED_TRACE(testing::Message() << vy << " " << rho << " at " << i << "," << j);
    EXPECT_CLOSE(g.xAt(i), r[7], test::Abs(1e-15));
    EXPECT_CLOSE(g.yAt(j), r[8], test::Abs(1e-15));
    EXPECT_CLOSE(g.at(i, j), r[9], Rel(1e-13));
  }
}

TEST(BivariateNormalGrid, StandardPeakAndTheDeterminant) {
  EXPECT_DOUBLE_EQ(BivariateNormalDensity(0, 0, 0, 0, 1, 1, 0), 1 / (2 * std::numbers::pi));
  // Var[Y] = 4, Corr = 0.9: det = 4 (1 - 0.81) = 0.76.
  EXPECT_DOUBLE_EQ(BivariateNormalDensity(0, 0, 0, 0, 1, 4, 0.9), 1 / (2 * std::numbers::pi * std::sqrt(0.76)));
  const SurfaceGrid g = BivariateNormalGrid(1, 0, 5, 29, 31);
  EXPECT_DOUBLE_EQ(g.at(14, 15), 1 / (2 * std::numbers::pi));
  // x slowest: the first My values lie on x = -R.
  EXPECT_DOUBLE_EQ(g.values[1], BivariateNormalDensity(-5, -5 + 10.0 / 30, 0, 0, 1, 1, 0));
  EXPECT_DOUBLE_EQ(g.values[31], BivariateNormalDensity(-5 + 10.0 / 28, -5, 0, 0, 1, 1, 0));
}

}  // namespace
}  // namespace tav
