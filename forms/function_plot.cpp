#include "forms/function_plot.h"

#include <algorithm>

#include "forms/plot_subs.h"

namespace tav {
namespace {

// Centred under x on the frame's bottom edge.
void PrintUnder(ScaledPicture& pic, const PlotBox& box, const AxisTick& tick) {
  pic.print(tick.at - pic.textWidth(tick.label) / 2, box.bottom, tick.label, kBlack);
}

}  // namespace

PlotBox DrawFunctionPlotOn(ScaledPicture& pic, const FunctionPlot& plot) {
  pic.clear();
  const std::string low = BoundLabel(plot.low, plot.boundLabels), high = BoundLabel(plot.high, plot.boundLabels);
  FrameTexts texts;
  texts.lowWidth = pic.textWidth(low);
  texts.highWidth = pic.textWidth(high);
  texts.topWidth = pic.textWidth(ScaleTopLabel(plot.fmax));
  texts.zeroWidth = pic.textWidth("0");
  texts.edge = pic.edgeRoom();
  texts.labelHeight = std::max(pic.textHeight(low), pic.textHeight(high));
  texts.headerHeight = plot.firstTitleLines * pic.textHeight(plot.titles.front());
  for (size_t i = 1; i < plot.titles.size(); ++i) texts.headerHeight += pic.textHeight(plot.titles[i]);
  const PlotBox box = FunctionPlotBox(texts, plot.low, plot.high, plot.fmax);

  pic.print(box.left, 0, plot.titles.front(), kBlack);
  for (size_t i = 1; i < plot.titles.size(); ++i) pic.print(box.left, pic.currentY, plot.titles[i], kBlack);
  pic.rectangle(box.left, box.top, box.right, box.bottom, kBlack);
  const size_t m = plot.f.size();
  const bool dotted = plot.g.size() == m;
  for (size_t i = 1; i < m; ++i) {
    const double xa = box.XAt(i - 1, m), xb = box.XAt(i, m);
    pic.line(xa, box.YOf(plot.f[i - 1]), xb, box.YOf(plot.f[i]), kBlack);
    if (dotted) DottedLine(pic, xa, box.YOf(plot.g[i - 1]), xb, box.YOf(plot.g[i]), kBlack, 1, 2);
  }

  const std::vector<AxisTick> under = IntervalTicks(box, plot.boundLabels, plot.zeroMark);
  const bool zero = under.size() == 3;
  if (zero && plot.zeroMark == ZeroMark::Dashed) {
    const double step = (box.bottom - box.top) / 60;
    for (double y = box.top; y < box.bottom; y += 2 * step)
      pic.line(under[1].at, y, under[1].at, std::min(y + step, box.bottom), kBlack);
  }
  const std::vector<AxisTick> scale = ValueTicks(box);
  pic.print(box.right, scale[0].at, scale[0].label, kBlack);
  pic.print(box.right, scale[1].at - pic.textHeight(scale[1].label), scale[1].label, kBlack);
  PrintUnder(pic, box, under.front());
  if (zero && plot.zeroMark == ZeroMark::Dashed) PrintUnder(pic, box, under[1]);
  PrintUnder(pic, box, under.back());
  if (zero && plot.zeroMark == ZeroMark::Dotted) {
    DottedLine(pic, under[1].at, box.top, under[1].at, box.bottom, kBlack, 1, 2);
    PrintUnder(pic, box, under[1]);
  }
  return box;
}

}  // namespace tav
