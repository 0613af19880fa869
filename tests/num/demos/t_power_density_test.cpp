// The t statistic's density of the power demonstration against SciPy's
// noncentral t density scaled as the demonstration scales it
// (tests/reference/demos/t_power_density.py); the critical values, the
// marker rows and a far-out mean.
#include "num/demos/t_power_density.h"
#include "num/distributions/critical_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::RelAbs;

// The density is the noncentral t density to far within a picture's
// resolution at every n, n = 100 included (where a sum over a fixed grid of
// 999 variance points was up to 0.054 off); what is left is the rounding to
// single precision and the reference's own accuracy.
TEST(TStatisticDensity, AgreesWithTheNoncentralTDensity) {
  const auto rows = test::ReferenceNumberRows("demos", "t_power_density.csv");
  ASSERT_EQ(rows.size(), 4u * 5u * 11u);
  for (const auto& r : rows) {
    const double n = r[0], m = r[1], x = r[2];
    SCOPED_TRACE("n " + std::to_string(n) + " m " + std::to_string(m) + " x " + std::to_string(x));
    EXPECT_CLOSE(TStatisticDensity(n, m, x), r[3], RelAbs(1e-6, 1e-12));
  }
}

TEST(TStatisticDensity, TextbookValuesAndSymmetry) {
  for (double n : {3.0, 7.0, 40.0, 100.0}) EXPECT_EQ(TStatisticDensity(n, 0, 0), 1.0f) << n;
  // The central t density over its value at 0: (1 + x^2 / nu)^-(nu + 1) / 2.
  EXPECT_NEAR(TStatisticDensity(3, 0, 1), std::pow(1.5, -1.5), 1e-7);
  EXPECT_NEAR(TStatisticDensity(10, 0, 1), std::pow(1 + 1.0 / 9, -5), 1e-7);
  EXPECT_NEAR(TStatisticDensity(100, 0, 2), std::pow(1 + 4.0 / 99, -50), 1e-7);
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

// The markers stand at the 5 % critical values of t with n - 1 degrees of
// freedom, not at a fixed 1.98 beyond 30 degrees (5.66 % at 31).
TEST(TDensityCurveTable, CriticalValuesAndMarkerRows) {
  const struct {
    double n;
    int left, right;
  } cases[] = {{3, 8, 93}, {8, 27, 74}, {15, 29, 72}, {16, 29, 72}, {31, 30, 71}, {32, 30, 71}, {100, 31, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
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
  // t(31) at 5 % is 2.0395, nearer row 30 (-2.071) than row 31 (-1.970).
  EXPECT_NEAR(TCritical(31, 5), 2.0395134, 1e-6);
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
