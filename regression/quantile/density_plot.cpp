/*
 * Draws a density curve by measuring its labels first and using their sizes as margins, then
 * placing frame, curve, zero line and labels within them. No state is kept between calls.
 */
#include "regression/quantile/density_plot.h"

#include <algorithm>
#include <cmath>

#include "text/core/numtext.h"

namespace tav {
namespace {

std::string AxisLabel(double v) { return std::string(TrimBlanks(FormatNum(v, "#############0.0000"))); }

}  // namespace

void DrawDensityPlot(ScaledPicture& pic, const DensityPlot& plot) {
  pic.clear();
  const std::string lmin = AxisLabel(plot.xmin), lmax = AxisLabel(plot.xmax), lf = AxisLabel(plot.fmax);
  const size_t m = plot.f.size();
  const double range = plot.xmax - plot.xmin;
  const double L = std::max(0.01, pic.textWidth(lmin) / 2);
  // The right margin must hold the labels beside the frame and half of the xmax label, which is
  // centred under the frame's corner.
  const double R = std::max({pic.textWidth(lf), pic.textWidth("0"), L, pic.textWidth(lmax) / 2});
  const double T = std::max(
      {pic.textHeight(lmin), pic.textHeight(lmax), 1.5 * pic.textHeight(plot.title1) + pic.textHeight(plot.title2)});
  // The top margin is used again at the bottom, so the frame is centred in the unit height.
  const double B = 1 - T;
  pic.print(L, 0, plot.title1, kBlack);
  pic.print(L, pic.currentY, plot.title2, kBlack);
  pic.rectangle(L, T, 1 - R, B, kBlack);
  // Fewer than two points give no line, and px would divide by zero at m = 1.
  if (m >= 2) {
    auto px = [&](size_t j) { return L + (1 - L - R) * static_cast<double>(j) / static_cast<double>(m - 1); };
    // 0.01 at the maximum, 1 at zero.
    auto py = [&](size_t j) { return T + (1 - 2 * T) * (plot.fmax > 0 ? 1 - 0.99 * plot.f[j] / plot.fmax : 1.0); };
    for (size_t j = 1; j < m; ++j) pic.line(px(j - 1), py(j - 1), px(j), py(j), kBlack);
  }
  // The test on range also protects the division below. With xmin -2 and xmax 6, zero falls at
  // 2/8, a quarter of the frame's width.
  const bool zeroInside = range > 0 && plot.xmin <= 0 && plot.xmax >= 0;
  double x0 = L;
  if (zeroInside) {
    x0 = L + (1 - L - R) * (0 - plot.xmin) / range;
    // Dotted: short dashes with gaps of the same length.
    const double step = (B - T) / 60;
    for (double y = T; y < B; y += 2 * step) pic.line(x0, y, x0, std::min(y + step, B), kBlack);
  }
  pic.print(1 - R, T, lf, kBlack);
  pic.print(1 - R, B - pic.textHeight("0"), "0", kBlack);
  pic.print(L - pic.textWidth(lmin) / 2, B, lmin, kBlack);
  if (zeroInside) pic.print(x0 - pic.textWidth("0") / 2, B, "0", kBlack);
  pic.print(1 - R - pic.textWidth(lmax) / 2, B, lmax, kBlack);
}

}  // namespace tav
