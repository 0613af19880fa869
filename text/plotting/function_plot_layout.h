#pragma once
// The function plot's data box and axes without a picture: where the frame
// lies (in picture units, 1 wide, y from 0 at the top downwards), where a
// point of the interval and a value of the function land in it, and the
// labelled places on its two axes. The drawing (forms/function_plot.h) takes
// every position from here, so that the mapping is tested without widgets.
#include <cstddef>
#include <string>
#include <vector>

namespace tav {

// How the interval's ends are labelled.
enum class BoundLabels {
  FourDecimals,  // "-4.0000"
  Shortest,      // rounded to four decimals, then in the shortest form: "-4"
};

// The vertical line at 0 and its label "0" under the frame.
enum class ZeroMark {
  None,
  Dotted,  // single pixels, drawn last, when 0 lies strictly inside the interval
  Dashed,  // 30 dashes, drawn before the labels, when the interval reaches 0 (its ends included)
};

// The sizes of the texts around the frame, in picture units.
struct FrameTexts {
  double lowWidth = 0, highWidth = 0;  // the labels of the interval's ends
  double topWidth = 0;                 // the label of the scale's top, fmax
  double zeroWidth = 0;                // "0"
  double labelHeight = 0;              // the taller of the end labels
  double headerHeight = 0;             // the title lines above the frame
};

// The frame and the mapping of [low, high] x [0, fmax] onto it. The spans
// are kept beside the edges because the points are spread over 1 - left
// margin - right margin, which need not round to right - left.
struct PlotBox {
  double left = 0, right = 1, top = 0, bottom = 1;
  double width = 1, height = 1;
  double low = 0, high = 1, fmax = 1;

  // The j-th of m equally spaced points (m >= 2): j = 0 on the left edge,
  // m - 1 on the right one.
  double XAt(std::size_t j, std::size_t m) const;
  // A point of the interval.
  double XOf(double x) const;
  // A function value: 0 on the bottom edge, fmax 1 % of the height below the
  // top edge. Without a positive fmax every value lies on the bottom edge.
  double YOf(double v) const;
};

// The frame: the end labels centred under its corners, fmax's label and "0"
// right of it, the header above it and as much room again below it.
PlotBox FunctionPlotBox(const FrameTexts& texts, double low, double high, double fmax);

struct AxisTick {
  double at = 0;  // picture units: x on the interval's axis, y on the value scale
  std::string label;
};

std::string BoundLabel(double v, BoundLabels style);
// The label of the value scale's top.
std::string ScaleTopLabel(double fmax);
bool MarksZero(ZeroMark mark, double low, double high);
// The interval's axis: its low end, 0 where the mark says so, its high end.
std::vector<AxisTick> IntervalTicks(const PlotBox& box, BoundLabels style, ZeroMark mark);
// The value scale: fmax at the top edge, 0 at the bottom edge.
std::vector<AxisTick> ValueTicks(const PlotBox& box);

}  // namespace tav
