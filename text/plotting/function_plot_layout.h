#pragma once
// The function plot's data box and axes without a picture: where the frame
// lies (in picture units, 1 wide, y from 0 at the top downwards), where a
// point of the interval and a value of the function land in it, and the
// labelled places on its two axes. The drawing (forms/function_plot.h) takes
// every position from here, so that the mapping is tested without widgets;
// the curve viewer, the correlograms, the periodogram and the hazard
// pictures map their curves through the same box in frames of their own.
#include <cstddef>
#include <initializer_list>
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
  double edge = 0;                     // the picture's right edge that texts keep clear of
};

// How the value scale's ends are labelled.
enum class ScaleLabels {
  FourDecimals,  // "0.4000"
  Trimmed,       // four decimals without the zeros that end them: "0.4", "12"
  Scientific,    // "4.00000E-01"
};

// The frame and the mapping of [low, high] x [floor, fmax] onto it. The spans
// are kept beside the edges because the points are spread over 1 - left
// margin - right margin, which need not round to right - left, and a plot may
// spread them over less than its frame.
struct PlotBox {
  double left = 0, right = 1, top = 0, bottom = 1;
  double width = 1, height = 1;
  double low = 0, high = 1, fmax = 1;
  double floor = 0;     // the value on the bottom edge
  double reach = 0.99;  // the share of the height from floor up to fmax

  // The j-th of m equally spaced points (m >= 2): j = 0 on the left edge,
  // m - 1 on the right one.
  double XAt(std::size_t j, std::size_t m) const;
  // A point of the interval.
  double XOf(double x) const;
  // A function value: floor on the bottom edge, fmax the reach of the
  // height above it (by default 1 % below the top edge). Without fmax above
  // floor every value lies on the bottom edge.
  double YOf(double v) const;
  // The point of the interval at x on the picture.
  double ValueAtX(double x) const;
};

// The room a frame leaves right of itself for the labels printed from its
// right edge (of widths beside) and centred under it (of widths centred):
// the widest of them clear of the picture's edge by edge (the picture's
// edgeRoom), and never less than least.
double RightLabelRoom(std::initializer_list<double> beside, std::initializer_list<double> centred, double edge,
                      double least = 0);

// The frame between the edges, the interval spread over all its width.
PlotBox BoxBetween(double left, double right, double top, double bottom);
// The left and right edges of the frame: the end labels centred under its
// corners, the labels of the value scale's top and bottom (topWidth and
// zeroWidth) right of it.
void PlaceSides(PlotBox& box, const FrameTexts& texts);

// The frame: the end labels centred under its corners, fmax's label and "0"
// right of it, the header above it and as much room again below it.
PlotBox FunctionPlotBox(const FrameTexts& texts, double low, double high, double fmax);

struct AxisTick {
  double at = 0;  // picture units: x on the interval's axis, y on the value scale
  std::string label;
};

std::string BoundLabel(double v, BoundLabels style);
std::string ScaleLabel(double v, ScaleLabels style);
// The label of the value scale's top in four decimals.
std::string ScaleTopLabel(double fmax);
bool MarksZero(ZeroMark mark, double low, double high);
// The interval's axis: its low end, 0 where the mark says so, its high end.
std::vector<AxisTick> IntervalTicks(const PlotBox& box, BoundLabels style, ZeroMark mark);
// The value scale: fmax at the top edge, floor at the bottom edge ("0" when
// the scale starts at 0).
std::vector<AxisTick> ValueTicks(const PlotBox& box, ScaleLabels style = ScaleLabels::FourDecimals);

}  // namespace tav
