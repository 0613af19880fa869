#include "text/plotting/function_plot_layout.h"

#include <algorithm>

#include "text/core/numtext.h"

namespace tav {

double PlotBox::XAt(std::size_t j, std::size_t m) const {
  return left + width * static_cast<double>(j) / static_cast<double>(m - 1);
}

double PlotBox::XOf(double x) const { return left + width * (x - low) / (high - low); }

double PlotBox::YOf(double v) const { return top + height * (fmax > 0 ? 1.0 - 0.99 * v / fmax : 1.0); }

PlotBox FunctionPlotBox(const FrameTexts& texts, double low, double high, double fmax) {
  PlotBox box;
  box.left = std::max(0.01, texts.lowWidth / 2);
  const double e = std::max({texts.topWidth, texts.zeroWidth, box.left, texts.highWidth / 2});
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

std::string BoundLabel(double v, BoundLabels style) {
  if (style == BoundLabels::FourDecimals) return ScaleTopLabel(v);
  const std::string four(TrimBlanks(FormatNum(v, "#############0.####")));
  return std::string(TrimBlanks(NumToText(ReadNumber(four).value)));
}

std::string ScaleTopLabel(double fmax) { return std::string(TrimBlanks(FormatNum(fmax, "#############0.0000"))); }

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

std::vector<AxisTick> ValueTicks(const PlotBox& box) { return {{box.top, ScaleTopLabel(box.fmax)}, {box.bottom, "0"}}; }

}  // namespace tav
