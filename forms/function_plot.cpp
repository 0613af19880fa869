#include "forms/function_plot.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "forms/plot_subs.h"
#include "text/core/text_wrap.h"

namespace tav {
namespace {

// Centred under x on the frame's bottom edge.
void PrintUnder(ScaledPicture& pic, const PlotBox& box, const AxisTick& tick) {
  pic.print(tick.at - pic.textWidth(tick.label) / 2, box.bottom, tick.label, kBlack);
}

// The titles as printed: one wider than room is wrapped at its words, and
// an empty one keeps its line.
std::vector<std::string> HeaderLines(const ScaledPicture& pic, const std::vector<std::string>& titles, double room) {
  const TextMeasure measure = [&pic](std::string_view text) { return pic.textWidth(std::string(text)); };
  std::vector<std::string> lines;
  for (const std::string& title : titles) {
    std::vector<std::string> wrapped = WrapParagraph(title, room, measure);
    lines.insert(lines.end(), std::make_move_iterator(wrapped.begin()), std::make_move_iterator(wrapped.end()));
  }
  return lines;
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
  // The labels beside the frame keep clear of the picture's edge by twice
  // its border's room: a glyph may overhang the width measured for its text
  // by a pixel, which a label of exponent form ("6.905E-04") brings to the
  // edge.
  texts.edge = 2 * pic.edgeRoom();
  texts.labelHeight = std::max(pic.textHeight(low), pic.textHeight(high));
  // The titles start at the frame's left edge, which the header's height
  // does not move, and keep clear of the picture's right edge.
  const double titleRoom = 1.0 - FunctionPlotBox(texts, plot.low, plot.high, plot.fmax).left - pic.edgeRoom();
  const std::vector<std::string> header = HeaderLines(pic, plot.titles, titleRoom);
  texts.headerHeight = (plot.firstTitleLines - 1) * pic.textHeight(plot.titles.front());
  for (const std::string& line : header) texts.headerHeight += pic.textHeight(line);
  const PlotBox box = FunctionPlotBox(texts, plot.low, plot.high, plot.fmax);

  pic.print(box.left, 0, header.front(), kBlack);
  for (size_t i = 1; i < header.size(); ++i) pic.print(box.left, pic.currentY, header[i], kBlack);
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
