#include "text/plotting/function_plot_layout.h"

#include <algorithm>

#include "text/core/numtext.h"

namespace tav {

double PlotBox::XAt(std::size_t j, std::size_t m) const {
  return left + width * static_cast<double>(j) / static_cast<double>(m - 1);
}

double PlotBox::XOf(double x) const { return left + width * (x - low) / (high - low); }

double PlotBox::YOf(double v) const {
  return top + height * (fmax > floor ? 1.0 - reach * (v - floor) / (fmax - floor) : 1.0);
}

double PlotBox::ValueAtX(double x) const { return low + (x - left) / width * (high - low); }

double RightLabelRoom(std::initializer_list<double> beside, std::initializer_list<double> centred, double edge,
                      double least) {
  double room = least;
  for (double w : beside) room = std::max(room, w + edge);
  for (double w : centred) room = std::max(room, w / 2 + edge);
  return room;
}

PlotBox BoxBetween(double left, double right, double top, double bottom) {
  PlotBox box;
  box.left = left;
  box.right = right;
  box.top = top;
  box.bottom = bottom;
  box.width = right - left;
  box.height = bottom - top;
  return box;
}

namespace {

// The right margin: the value labels, at least the left margin, half the
// high end's label; the labels clear of the picture's edge.
double RightMargin(const PlotBox& box, const FrameTexts& texts) {
  return RightLabelRoom({texts.topWidth, texts.zeroWidth}, {texts.highWidth}, texts.edge, box.left);
}

}  // namespace

void PlaceSides(PlotBox& box, const FrameTexts& texts) {
  box.left = std::max(0.01, texts.lowWidth / 2);
  box.right = 1.0 - RightMargin(box, texts);
  box.width = box.right - box.left;
}

PlotBox FunctionPlotBox(const FrameTexts& texts, double low, double high, double fmax) {
  PlotBox box;
  box.left = std::max(0.01, texts.lowWidth / 2);
  const double e = RightMargin(box, texts);
  const double margin = std::max(texts.labelHeight, texts.headerHeight);
  box.right = 1.0 - e;
  box.width = 1.0 - box.left - e;
  box.top = margin;
  box.height = 1.0 - 2 * margin;
  box.bottom = margin + box.height;
  box.low = low;
  box.high = high;
  box.fmax = fmax;
  return box;
}

// Four decimals show an interval's end while they hold its value to within
// half of it, and a value of the scale while they hold it to half a percent
// (three significant digits: a density's top of 4.627E-04 is not "0.0005");
// a smaller or a huge value (the ends of an interval near 1E-150 or
// 1E+150) is written with four significant digits and an exponent instead
// of as "0.0000" or 151 digits.
constexpr int kLabelDigits = 4;
constexpr double kLabelTolerance = 0.5;
constexpr double kScaleLabelTolerance = 0.005;

std::string BoundLabel(double v, BoundLabels style) {
  if (style == BoundLabels::FourDecimals) return ScaleTopLabel(v);
  std::string four = FormatNumAnySize(v, "#############0.####", kLabelDigits, kLabelTolerance);
  if (four.find('E') != std::string::npos) return four;
  return std::string(TrimBlanks(NumToText(ReadNumber(four).value)));
}

std::string ScaleLabel(double v, ScaleLabels style) {
  if (style == ScaleLabels::Scientific) return std::string(TrimBlanks(FormatNum(v, "0.00000E+00")));
  std::string s = FormatNumAnySize(v, "#############0.0000", kLabelDigits, kScaleLabelTolerance);
  if (style == ScaleLabels::FourDecimals || s.find('E') != std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string ScaleTopLabel(double fmax) { return ScaleLabel(fmax, ScaleLabels::FourDecimals); }

bool MarksZero(ZeroMark mark, double low, double high) {
  switch (mark) {
    case ZeroMark::None:
      return false;
    case ZeroMark::Dotted:
      return low < 0 && high > 0;
    case ZeroMark::Dashed:
      return high - low > 0 && low <= 0 && high >= 0;
  }
  return false;
}

std::vector<AxisTick> IntervalTicks(const PlotBox& box, BoundLabels style, ZeroMark mark) {
  std::vector<AxisTick> ticks{{box.left, BoundLabel(box.low, style)}};
  if (MarksZero(mark, box.low, box.high)) ticks.push_back({box.XOf(0), "0"});
  ticks.push_back({box.right, BoundLabel(box.high, style)});
  return ticks;
}

std::vector<AxisTick> ValueTicks(const PlotBox& box, ScaleLabels style) {
  return {{box.top, ScaleLabel(box.fmax, style)}, {box.bottom, box.floor == 0 ? "0" : ScaleLabel(box.floor, style)}};
}

}  // namespace tav
