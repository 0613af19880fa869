/*
 * Draws two series as lines in a frame with legends, scale ends and axis labels. The text sizes
 * are measured first, since they set the margins and with them the plot area; BandPlace then turns
 * each value into a height within that area.
 */
#include "tools/demos/two_series_plot.h"

#include <cstddef>

#include "common/plot_picture.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

// The place of a value in the band, 0 at the top and 1 at the bottom:
// +bound at the top, -bound at the bottom, zero in the middle.
double BandPlace(double value, double bound) {
  double v = static_cast<float>(value);
  // For a bound of 2 the value 1 gives (1 + 2) / 4 = 0.75 and so a place of 0.25, a quarter of the
  // way down. The test skips a bound of 0, which would divide by zero.
  if (bound > -bound) v = (v + bound) / (2 * bound);
  return 1 - v;
}

std::string ScaleText(double v) { return std::string(TrimBlanks(FormatNum(v, "###############0.00"))); }

}  // namespace

void DrawTwoSeriesPlot(ui::Control& picture, const TwoSeriesPlot& plot) {
  const size_t m = plot.first.size();
  if (m < 2 || plot.second.size() != m) return;
  ScaledPicture pic(picture, 1.0, 1.15);
  const std::string& a = plot.leftLabel;
  const std::string& b = plot.rightLabel;
  const double h0 = MaxOf(pic.textHeight(a), pic.textHeight(b));
  const double wA = pic.textWidth(a), wB = pic.textWidth(b);
  // Half of the left label hangs over the frame's left edge, so the margin must hold at least that
  // half.
  const double xL = MaxOf(0.01, wA / 2);
  const std::string top = ScaleText(plot.bound), bottom = ScaleText(-plot.bound);
  const double xR = MaxOf(MaxOf(MaxOf(pic.textWidth(top), pic.textWidth(bottom)), xL), wB / 2);
  const std::string legend1(TrimBlanks(plot.firstLegend)), legend2(TrimBlanks(plot.secondLegend));
  const double lh = 1.05 * MaxOf(MaxOf(h0, pic.textHeight(legend1)), pic.textHeight(legend2));
  const double areaTop = 2 * lh, height = 1 - 2 * lh, areaBottom = areaTop + height;
  pic.print(xL, 0, legend1, plot.firstColour);
  pic.print(xL, lh, legend2, plot.secondColour);
  pic.rectangle(xL, areaTop, 1 - xR, areaBottom, kBlack);
  // m points have m - 1 gaps between them, which is why fewer than 2 points are turned away above.
  const double step = (1 - xL - xR) / static_cast<double>(m - 1);
  const auto y = [&](double value) { return areaTop + height * (0.05 + 0.9 * BandPlace(value, plot.bound)); };
  for (const auto* series : {&plot.first, &plot.second}) {
    const ui::Color c = series == &plot.first ? plot.firstColour : plot.secondColour;
    for (size_t t = 1; t < m; ++t)
      pic.line(xL + step * static_cast<double>(t - 1), y((*series)[t - 1]), xL + step * static_cast<double>(t),
               y((*series)[t]), c);
  }
  pic.print(1 - xR, areaTop, top, kBlack);
  pic.print(1 - xR, areaTop + height - pic.textHeight(bottom), bottom, kBlack);
  pic.print(xL - wA / 2, areaBottom, a, kBlack);
  pic.print(1 - xR - wB / 2, areaBottom, b, kBlack);
}

}  // namespace tav
