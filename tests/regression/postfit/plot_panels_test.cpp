// The arithmetic of the post-estimation plots: the dots of the dotted
// lines, the ranges of the lower panels, the observation under the pointer
// and the axis numbers.
#include "regression/postfit/plot_panels.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(PlotPanels, DotsSpreadOverTheDottedLines) {
  std::vector<size_t> all;
  for (size_t j = 2; j <= 31; ++j) all.push_back(j);
  EXPECT_EQ(MarkerObservations(32), all);  // m - 2 = 30: every inner observation
  EXPECT_EQ(MarkerObservations(5), (std::vector<size_t>{2, 3, 4}));
  const auto forty = MarkerObservations(40);
  EXPECT_EQ(forty.size(), 30u);
  EXPECT_EQ(forty.front(), 2u);
  EXPECT_EQ(forty.back(), 39u);
  EXPECT_TRUE(MarkerObservations(2).empty());
  EXPECT_TRUE(MarkerObservations(1).empty());
}

TEST(PlotPanels, ForecastErrorRangeHoldsTheBands) {
  struct Case {
    const char* route;
    float se;
    double hi;
  };
  // Errors between -3 and 1.
  for (const Case& c : {Case{"LINFIT", 0.5f, 3.0}, Case{"LINFIT", 2.0f, 5.0}, Case{"CENSFIT", 2.0f, 3.0},
                        Case{"QUANTILE", 2.0f, 3.0}, Case{"MEDIAN", 2.0f, 3.0}}) {
    ForecastTimePlot plot;
    plot.route = c.route;
    plot.errors = {-3.0f, 1.0f, 0.5f};
    plot.standardErrors = {c.se, c.se / 2, c.se};
    double lo = 0, hi = 0;
    ForecastErrorRange(plot, lo, hi);
    EXPECT_DOUBLE_EQ(hi, c.hi) << c.route << " " << c.se;
    EXPECT_DOUBLE_EQ(lo, -c.hi);
  }
  double lo = 0.5, hi = 2.0;  // all positive: still about zero
  MakeSymmetric(lo, hi);
  EXPECT_EQ(lo, -2.0);
  EXPECT_EQ(hi, 2.0);
}

TEST(PlotPanels, PointerAndAxisNumbers) {
  // Ten observations over [0.25, 2.5] (a step of 0.25): left of the area the
  // first, right of it the last, halfway between two the even one.
  EXPECT_EQ(ObservationUnderPointer(0.0, 0.25, 2.5, 10), 0);
  EXPECT_EQ(ObservationUnderPointer(3.0, 0.25, 2.5, 10), 9);
  EXPECT_EQ(ObservationUnderPointer(0.25 + 2.5 * 0.25, 0.25, 2.5, 10), 2);
  EXPECT_EQ(ObservationUnderPointer(0.25 + 3.5 * 0.25, 0.25, 2.5, 10), 4);
  EXPECT_EQ(ObservationUnderPointer(0.25 + 3.25 * 0.25, 0.25, 2.5, 10), 3);
  EXPECT_EQ(AxisNumber(12), "12.");
  EXPECT_EQ(AxisNumber(0.5), ".5");
  EXPECT_EQ(AxisNumber(-2.25), "-2.25");
  EXPECT_EQ(AxisNumber(1234.56789), "1234.5679");
}

}  // namespace
}  // namespace tav
