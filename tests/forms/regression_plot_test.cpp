// The regression plot's scaling, labels and pointer snapping: the curve and
// the least-squares line share one value scale, a flat picture is refused,
// the labels keep the formats the output text and the scripts read, and the
// pointer snaps to the nearest grid point with halves to the even one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/nonparametric/regplot/regression_plot.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {

TEST(RegressionPlotScale, CurveAndLineShareTheScaleOfBoth) {
  // The line runs from 1 to 3 over [0, 2]; the constant curve at 2 lies halfway.
  const RegressionPlotScale s = ScaleRegressionPlot(0, 2, {2, 2, 2}, OlsLine{1, 1});
  ASSERT_TRUE(s.failure.empty()) << s.failure;
  EXPECT_DOUBLE_EQ(s.vmin, 1);
  EXPECT_DOUBLE_EQ(s.vmax, 3);
  for (double v : s.curve) EXPECT_DOUBLE_EQ(v, 0.5);
  ASSERT_EQ(s.line.size(), 3u);
  EXPECT_DOUBLE_EQ(s.line[0], 1.0);  // the smallest value on the bottom edge
  EXPECT_DOUBLE_EQ(s.line[1], 0.5);
  EXPECT_DOUBLE_EQ(s.line[2], 0.0);  // the largest on the top edge

  const RegressionPlotScale alone = ScaleRegressionPlot(0, 1, {4, 5, 6, 8}, std::nullopt);
  ASSERT_TRUE(alone.failure.empty());
  EXPECT_TRUE(alone.line.empty());
  EXPECT_DOUBLE_EQ(alone.curve[0], 1.0);
  EXPECT_DOUBLE_EQ(alone.curve[2], 0.5);
  EXPECT_DOUBLE_EQ(alone.curve[3], 0.0);
}

TEST(RegressionPlotScale, RefusesWhatCannotBeDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    std::vector<double> values;
    std::optional<OlsLine> ols;
    const char* failure;
  } cases[] = {
      {{3, 3, 3}, std::nullopt, "Not enough variation to display the results!"},
      {{3, 3, 3}, OlsLine{3, 0}, "Not enough variation to display the results!"},
      {{1, nan, 2}, std::nullopt, "Not enough variation to display the results!"},
      {{-1e308, 1e308}, std::nullopt, "Not enough variation to display the results!"},  // the span overflows
      {{1, 2}, OlsLine{inf, 0}, "Not enough variation to display the results!"},
      {{1}, std::nullopt, "The regression function has fewer than 2 grid points to draw."},
  };
  for (const auto& c : cases) {
    const RegressionPlotScale s = ScaleRegressionPlot(0, 1, c.values, c.ols);
    EXPECT_EQ(s.failure, c.failure) << c.values.size();
    EXPECT_TRUE(s.curve.empty());
  }
}

TEST(RegressionPlotLabels, BoundsAndValueScale) {
  EXPECT_EQ(RegressionBoundLabel(3), "3.");
  EXPECT_EQ(RegressionBoundLabel(2.71828), "2.718");
  EXPECT_EQ(RegressionBoundLabel(-0.5), "-0.5");
  EXPECT_EQ(RegressionBoundLabel(1.23456e-150), "1.235E-150");
  EXPECT_EQ(RegressionBoundLabel(5.1e150), "5.1E+150");
  // The plot-range boxes read back to the bounds at any size.
  for (const double v : {-1.2345678901234567e-150, 3000 * 1e150, 64.12346}) {
    const NumberReading r = ReadNumber(RegressionPlotRangeText(v, false));
    ASSERT_TRUE(r.valid) << v;
    EXPECT_EQ(r.value, v);
  }
  EXPECT_EQ(RegressionPlotRangeText(1e150, true), "1E+150");
  EXPECT_EQ(RegressionPlotRangeText(7, true), "7");
  EXPECT_EQ(RegressionPlotRangeText(4.4, true), "4");  // a discrete X is whole
  EXPECT_EQ(RegressionValueLabel(0.125), " 1.2500E-01");
  EXPECT_EQ(RegressionValueLabel(-2500), " -2.5000E+03");
}

TEST(RegressionPlotPointer, SnapsToTheNearestGridPointHalvesToEven) {
  const struct {
    double r;
    int points;
    std::optional<int> index;
  } cases[] = {
      {0.0, 3, std::nullopt},
      {1.0, 3, std::nullopt},
      {-0.1, 3, std::nullopt},
      {0.25, 3, 0},
      {0.75, 3, 2},
      {0.74, 3, 1},
      {0.5, 2, 0},
      {0.3, 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RegressionGridIndex(c.r, c.points), c.index) << c.r << " " << c.points;
  EXPECT_EQ(RegressionPointerText(1, 3, 5, 1), "1.5");
  EXPECT_EQ(RegressionPointerText(0, 10, 3, 1), "5.");
}

}  // namespace
}  // namespace tav::test
