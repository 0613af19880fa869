// The function plot's frame, the mapping of the interval and the values onto
// it (also from a floor and with a reach of the plots that share it), and the
// labelled places on its axes, without a picture.
#include "text/plotting/function_plot_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

constexpr double kTol = 1e-12;

TEST(FunctionPlotLayout, FrameLeavesRoomForTheWidestLabelAndTheHeader) {
  struct Case {
    const char* what;
    FrameTexts texts;
    double left, right, top, bottom;
  };
  const Case cases[] = {
      // lowWidth, highWidth, topWidth, zeroWidth, labelHeight, headerHeight
      {"narrow labels: the least left margin, fmax's label sets the right one",
       {0.01, 0.1, 0.08, 0.02, 0.04, 0.15},
       0.01,
       0.92,
       0.15,
       0.85},
      {"a wide low label: half of it on the left, as much on the right",
       {0.3, 0.2, 0.05, 0.02, 0.2, 0.1},
       0.15,
       0.85,
       0.2,
       0.8},
      {"a wide high label: half of it on the right", {0.02, 0.5, 0.05, 0.02, 0.03, 0.1}, 0.01, 0.75, 0.1, 0.9},
  };
  for (const Case& c : cases) {
    const PlotBox box = FunctionPlotBox(c.texts, -1, 1, 1);
    EXPECT_NEAR(box.left, c.left, kTol) << c.what;
    EXPECT_NEAR(box.right, c.right, kTol) << c.what;
    EXPECT_NEAR(box.top, c.top, kTol) << c.what;
    EXPECT_NEAR(box.bottom, c.bottom, kTol) << c.what;
    EXPECT_NEAR(box.width, box.right - box.left, kTol) << c.what;
    EXPECT_NEAR(box.height, box.bottom - box.top, kTol) << c.what;
  }
}

TEST(FunctionPlotLayout, IntervalAndValuesMapOntoTheFrame) {
  const PlotBox box = FunctionPlotBox({0.01, 0.1, 0.08, 0.02, 0.04, 0.15}, -4, 4, 0.4);
  EXPECT_DOUBLE_EQ(box.XAt(0, 101), box.left);
  EXPECT_NEAR(box.XAt(100, 101), box.right, kTol);
  EXPECT_NEAR(box.XAt(25, 101), box.left + 0.25 * box.width, kTol);
  EXPECT_NEAR(box.XOf(0), box.left + 0.5 * box.width, kTol);
  EXPECT_NEAR(box.XOf(-2), box.XAt(25, 101), kTol);
  EXPECT_NEAR(box.YOf(0), box.bottom, kTol);
  EXPECT_NEAR(box.YOf(0.4), box.top + 0.01 * box.height, kTol);  // the peak 1 % below the top
  EXPECT_NEAR(box.YOf(0.2), box.top + 0.505 * box.height, kTol);
  PlotBox flat = box;
  flat.fmax = 0;
  EXPECT_DOUBLE_EQ(flat.YOf(0), flat.bottom);
}

TEST(FunctionPlotLayout, AxisTicksMarkTheEndsAndZeroWhereAsked) {
  struct Case {
    ZeroMark mark;
    double low, high;
    std::vector<std::string> labels;
    double zeroAt;  // fraction of the width; unused without a zero tick
  };
  const Case cases[] = {
      {ZeroMark::Dotted, -4, 4, {"-4", "0", "4"}, 0.5},
      {ZeroMark::Dotted, 0, 3, {"0", "3"}, 0},  // 0 on an end is not inside
      {ZeroMark::Dashed, 0, 3, {"0", "0", "3"}, 0},
      {ZeroMark::Dashed, -3, 0, {"-3", "0", "0"}, 1},
      {ZeroMark::Dashed, -1, 3, {"-1", "0", "3"}, 0.25},
      {ZeroMark::Dashed, -2, -1, {"-2", "-1"}, 0},
      {ZeroMark::Dashed, 0, 0, {"0", "0"}, 0},  // no interval to mark 0 in
      {ZeroMark::None, -4, 4, {"-4", "4"}, 0},
  };
  for (const Case& c : cases) {
    const PlotBox box = FunctionPlotBox({0.01, 0.1, 0.08, 0.02, 0.04, 0.15}, c.low, c.high, 1);
    const std::vector<AxisTick> ticks = IntervalTicks(box, BoundLabels::Shortest, c.mark);
    std::vector<std::string> labels;
    for (const AxisTick& t : ticks) labels.push_back(t.label);
    EXPECT_EQ(labels, c.labels) << c.low << " " << c.high;
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_DOUBLE_EQ(ticks.front().at, box.left);
    EXPECT_DOUBLE_EQ(ticks.back().at, box.right);
    if (ticks.size() == 3) {
      EXPECT_NEAR(ticks[1].at, box.left + c.zeroAt * box.width, kTol);
    }
  }
  const PlotBox box = FunctionPlotBox({0.01, 0.1, 0.08, 0.02, 0.04, 0.15}, -1, 1, 0.4);
  const std::vector<AxisTick> scale = ValueTicks(box);
  ASSERT_EQ(scale.size(), 2u);
  EXPECT_DOUBLE_EQ(scale[0].at, box.top);
  EXPECT_EQ(scale[0].label, "0.4000");
  EXPECT_DOUBLE_EQ(scale[1].at, box.bottom);
  EXPECT_EQ(scale[1].label, "0");
}

TEST(FunctionPlotLayout, ValueScaleFromAFloorWithItsReach) {
  struct Case {
    const char* what;
    double floor, fmax, reach;
    double v, share;  // share: of the height above the bottom edge
  };
  const Case cases[] = {
      {"the floor on the bottom edge", -2, 6, 1.0, -2, 0},
      {"fmax on the top edge at full reach", -2, 6, 1.0, 6, 1},
      {"the middle of a symmetric scale", -3, 3, 1.0, 0, 0.5},
      {"a quarter up a scale that reaches 95 %", 1, 5, 0.95, 2, 0.2375},
      {"fmax 5 % below the top", 0, 4, 0.95, 4, 0.95},
      {"a value below the floor lies under the frame", 0, 4, 1.0, -1, -0.25},
      {"no height above the floor: the bottom edge", 2, 2, 1.0, 5, 0},
  };
  PlotBox box = BoxBetween(0.1, 0.9, 0.2, 0.8);
  for (const Case& c : cases) {
    box.floor = c.floor;
    box.fmax = c.fmax;
    box.reach = c.reach;
    EXPECT_NEAR(box.YOf(c.v), box.bottom - c.share * box.height, kTol) << c.what;
  }
}

TEST(FunctionPlotLayout, BoxBetweenEdgesAndPlacedSides) {
  PlotBox box = BoxBetween(0.1, 0.9, 0.2, 0.7);
  EXPECT_DOUBLE_EQ(box.width, 0.8);
  EXPECT_DOUBLE_EQ(box.height, 0.5);
  box.low = 10;
  box.high = 30;
  EXPECT_NEAR(box.XOf(15), 0.3, kTol);
  EXPECT_NEAR(box.ValueAtX(0.3), 15, kTol);
  EXPECT_NEAR(box.ValueAtX(box.XOf(27.5)), 27.5, kTol);
  // A data span narrower than the frame: the points end short of its right edge.
  box.width = 0.6;
  EXPECT_NEAR(box.XAt(4, 5), 0.7, kTol);
  EXPECT_NEAR(box.ValueAtX(0.7), 30, kTol);

  // The sides follow the function plot's rule; the top and bottom stay.
  const FrameTexts texts{0.3, 0.2, 0.05, 0.12, 0.2, 0.1};
  PlaceSides(box, texts);
  const PlotBox full = FunctionPlotBox(texts, 10, 30, 1);
  EXPECT_DOUBLE_EQ(box.left, full.left);
  EXPECT_DOUBLE_EQ(box.right, full.right);
  EXPECT_NEAR(box.width, box.right - box.left, kTol);
  EXPECT_DOUBLE_EQ(box.top, 0.2);
  EXPECT_DOUBLE_EQ(box.bottom, 0.7);
  PlaceSides(box, {0.02, 0.1, 0.05, 0.3, 0, 0});  // the bottom label is the widest
  EXPECT_NEAR(box.right, 0.7, kTol);
}

TEST(FunctionPlotLayout, ScaleLabelsInEachStyleAndTheFloorsLabel) {
  struct Case {
    double v;
    const char* four;
    const char* trimmed;
    const char* scientific;
  };
  const Case cases[] = {
      {0.4, "0.4000", "0.4", "4.00000E-01"},
      {12, "12.0000", "12", "1.20000E+01"},
      {100, "100.0000", "100", "1.00000E+02"},
      {-2.50004, "-2.5000", "-2.5", "-2.50004E+00"},
      {0, "0.0000", "0", "0.00000E+00"},
      // A density's top below 5E-5 (a variable of standard deviation
      // 10,000) and one of data near 1E-150 keep their significant digits.
      {3.98942e-5, "3.989E-05", "3.989E-05", "3.98942E-05"},
      {3.98942e149, "3.989E+149", "3.989E+149", "3.98942E+149"},
      // Between 5E-5 and 0.01 four decimals would leave one or two
      // significant digits ("0.0005", "0.0046"); a value they hold
      // exactly keeps them.
      {4.627e-4, "4.627E-04", "4.627E-04", "4.62700E-04"},
      {4.627e-3, "4.627E-03", "4.627E-03", "4.62700E-03"},
      {0.0125, "0.0125", "0.0125", "1.25000E-02"},
      {0.005, "0.0050", "0.005", "5.00000E-03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleLabel(c.v, ScaleLabels::FourDecimals), c.four) << c.v;
    EXPECT_EQ(ScaleLabel(c.v, ScaleLabels::Trimmed), c.trimmed) << c.v;
    EXPECT_EQ(ScaleLabel(c.v, ScaleLabels::Scientific), c.scientific) << c.v;
  }
  PlotBox box = BoxBetween(0.1, 0.9, 0.2, 0.8);
  box.floor = -1.5;
  box.fmax = 2;
  const std::vector<AxisTick> scale = ValueTicks(box, ScaleLabels::Trimmed);
  ASSERT_EQ(scale.size(), 2u);
  EXPECT_EQ(scale[0].label, "2");
  EXPECT_DOUBLE_EQ(scale[0].at, 0.2);
  EXPECT_EQ(scale[1].label, "-1.5");
  EXPECT_DOUBLE_EQ(scale[1].at, 0.8);
  box.floor = 0;
  EXPECT_EQ(ValueTicks(box, ScaleLabels::Scientific)[1].label, "0");
}

TEST(FunctionPlotLayout, BoundLabelsInBothStyles) {
  struct Case {
    double v;
    const char* four;
    const char* shortest;
  };
  const Case cases[] = {
      {-4, "-4.0000", "-4"},
      {2.718281828, "2.7183", "2.7183"},
      {0.5, "0.5000", ".5"},
      {-0.123449, "-0.1234", "-.1234"},
      {1.23456e-150, "1.235E-150", "1.235E-150"},
      {-5.1e150, "-5.1E+150", "-5.1E+150"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoundLabel(c.v, BoundLabels::FourDecimals), c.four) << c.v;
    EXPECT_EQ(BoundLabel(c.v, BoundLabels::Shortest), c.shortest) << c.v;
  }
}

}  // namespace
}  // namespace tav
