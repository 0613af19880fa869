// The t statistic's density of the power demonstration against its sum
// written anew in NumPy and against SciPy's noncentral t density scaled as
// the demonstration scales it (tests/reference/demos/t_power_density.py);
// the critical values, the marker rows and a far-out mean.
#include "num/demos/t_power_density.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::RelAbs;

// The sum over 999 variance points approximates the scaled density as far
// as its grid allows. At n = 3 the weight starts as a square root at 0,
// which a Riemann sum follows to about 2e-4; at n = 10 and 16 the sum has
// converged, and only the single-precision result is left; at n = 100 the
// step, 5 (n - 1) / 999 = 0.50, is over three times the spread of the
// variance's density, sqrt(2 / 99) = 0.14, and the sum is the coarse value
// of the documented grid (0.13700 at x = 2 where the density gives
// 0.13801), up to 0.054 off. The sum itself must come out as NumPy's to the
// single-precision rounding.
TEST(TStatisticDensity, AgreesWithItsSumAndWithTheNoncentralTDensity) {
  const std::map<int, double> gridGap = {{3, 3e-4}, {10, 2e-7}, {16, 2e-7}, {100, 0.055}};
  const auto rows = test::ReferenceNumberRows("demos", "t_power_density.csv");
  ASSERT_EQ(rows.size(), 4u * 5u * 11u);
  for (const auto& r : rows) {
    const double n = r[0], m = r[1], x = r[2];
    SCOPED_TRACE("n " + std::to_string(n) + " m " + std::to_string(m) + " x " + std::to_string(x));
    const float v = TStatisticDensity(n, m, x);
    EXPECT_CLOSE(v, r[4], RelAbs(6e-8, 1e-37));
    EXPECT_CLOSE(v, r[3], Abs(gridGap.at(static_cast<int>(n))));
  }
}

TEST(TStatisticDensity, TextbookValuesAndSymmetry) {
  for (double n : {3.0, 7.0, 40.0, 100.0}) EXPECT_EQ(TStatisticDensity(n, 0, 0), 1.0f) << n;
  EXPECT_NEAR(TStatisticDensity(3, 0, 1), 0.54432, 5e-6);
  EXPECT_NEAR(TStatisticDensity(3, 1, 1), 0.77103, 5e-6);
  EXPECT_NEAR(TStatisticDensity(10, 0, 1), 0.59049, 5e-6);
  EXPECT_NEAR(TStatisticDensity(100, 0, 2), 0.13700, 5e-6);
  for (double x : {0.3, 1.7, 4.2}) {
    EXPECT_EQ(TStatisticDensity(12, 0, x), TStatisticDensity(12, 0, -x)) << x;
    EXPECT_EQ(TStatisticDensity(12, 0.7, x), TStatisticDensity(12, -0.7, -x)) << x;
  }
}

// A mean so far out that its squared distance overflows a double: every
// term is 0, the curve lies on the bottom edge, and nothing is NaN.
TEST(TStatisticDensity, FarOutMeanGivesZeroNotOverflow) {
  for (double m : {1e160, -1e300, 1.7e308}) {
    const TCurveTable t = TDensityCurveTable(100, m);
    for (const auto& row : t.rows) EXPECT_EQ(row[1], 0.0) << m;
    // Every maximum starts from the first row's null density.
    EXPECT_EQ(t.maxima[1], t.rows[0][0]);
    EXPECT_EQ(t.maxima[0], t.rows[49][0]) << "the null curve peaks in the rows next to 0";
  }
}

TEST(TDensityCurveTable, CriticalValuesAndMarkerRows) {
  const struct {
    double n;
    double c;
    int left, right;
  } cases[] = {{3, 4.30, 8, 93},   {8, 2.37, 27, 74},  {15, 2.15, 29, 72}, {16, 2.13, 29, 72},
               {31, 2.04, 30, 71}, {32, 1.98, 31, 70}, {100, 1.98, 31, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(TCriticalValue(static_cast<int16_t>(c.n - 1)), c.c);
    const TCurveTable t = TDensityCurveTable(c.n, 0.5);
    EXPECT_EQ(t.leftMarkerRow, c.left);
    EXPECT_EQ(t.rightMarkerRow, c.right);
    // The markers stand symmetrically about 0 and hold the null density.
    EXPECT_NEAR(TCurveRowPoint(t.leftMarkerRow), -TCurveRowPoint(t.rightMarkerRow), 1e-12);
    for (int j = 1; j <= kTCurveRows; ++j) {
      const auto& row = t.rows[static_cast<size_t>(j - 1)];
      EXPECT_EQ(row[2], j == c.left ? row[0] : 0.0) << j;
      EXPECT_EQ(row[3], j == c.right ? row[0] : 0.0) << j;
    }
    EXPECT_EQ(t.maxima[2], t.rows[static_cast<size_t>(c.left - 1)][0]);
    EXPECT_EQ(t.minima, (std::array<double, 4>{}));
  }
  EXPECT_NEAR(TCurveRowPoint(8), -4.293, 5e-4);
  EXPECT_NEAR(TCurveRowPoint(31), -1.970, 5e-4);
}

// The red curve lies right of the blue one for m > 0 and is lower at 0.
TEST(TDensityCurveTable, TheAlternativeShiftsTheCurve) {
  const TCurveTable t = TDensityCurveTable(10, 0.5);
  size_t top0 = 0, top1 = 0;
  for (size_t j = 0; j < t.rows.size(); ++j) {
    if (t.rows[j][0] > t.rows[top0][0]) top0 = j;
    if (t.rows[j][1] > t.rows[top1][1]) top1 = j;
  }
  EXPECT_GT(top1, top0);
  EXPECT_EQ(t.maxima[1], t.rows[top1][1]);
}

}  // namespace
}  // namespace tav
