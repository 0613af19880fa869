/*
 * Draws one innovation response into a picture and records where its frame lies. The other two
 * functions read that record, one to turn a pointer position into a horizon and the other to print
 * a horizon's number under the frame. Positions across are fractions of the picture's width, and a
 * record is good only for the drawing that filled it.
 */
#include "timeseries/var/var_response_plot.h"

#include <algorithm>
#include <cmath>

#include "forms/plot_subs.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

int HorizonUnder(const ResponsePlotFrame& frame, double x) {
  // A frame without width would divide by zero; horizon 0 is returned, which MarkHorizon ignores.
  if (frame.right <= frame.left) return 0;
  return ObservationOffset((x - frame.left) / (frame.right - frame.left), frame.horizon);
}

std::string DrawResponsePlot(ScaledPicture& pic, const ResponsePlotBlock& block, int horizon,
                             ResponsePlotFrame& frame) {
  pic.clear();
  frame.horizon = horizon;
  const std::string hLabel = Whole(horizon);
  const double th = std::max(pic.textHeight("0"), pic.textHeight(hLabel));
  const double lh = 1.05 * std::max(th, pic.textHeight(block.title));
  const double L = std::max(0.01, pic.textWidth("0") / 2);
  // Written as a negation so that a peak that is not a number lands here too. The frame is still
  // filled, so the pointer functions have something to read.
  if (!(block.peak > 0.0) || !std::isfinite(block.peak) || horizon < 1) {
    pic.print(L, 0, block.title, kBlack);
    std::string why = horizon < 1 ? "There is no horizon after the impact to plot."
                                  : "No innovation moves this variable: every response is 0.";
    pic.print(L, 0.5, why, kBlack);
    frame.left = L;
    frame.right = 1 - L;
    frame.bottom = 1;
    return why;
  }
  const double ymax = 1.05 * block.peak, ymin = -ymax;
  const std::string top = Trimmed(FormatNum(ymax, "0.0000E+000")), low = Trimmed(FormatNum(ymin, "0.0000E+000"));
  // The labels right of the frame end clear of the picture's right edge.
  const double R = std::max({pic.textWidth(top), pic.textWidth(low), L, pic.textWidth(hLabel) / 2}) + pic.edgeRoom();
  const double T = lh, P = 1 - 2 * lh, B = T + P, X = 1 - R;
  // Maps ymax to 0 and ymin to 1, so a response of 0 lies at 0.5, where the dashed line runs.
  const auto a = [&](double v) { return 1 - (v - ymin) / (ymax - ymin); };
  const auto x = [&](int h) { return L + (X - L) * h / horizon; };
  // Leaves 5 percent of the frame free above and below. The edges therefore stand for 1.05 * 10/9,
  // about 1.17 times the peak, and dots beyond that are dropped below.
  const auto y = [&](double av) { return T + P * (0.05 + 0.9 * av); };
  pic.print(L, 0, block.title, kBlack);
  pic.rectangle(L, T, X, B, kBlack);
  for (int h = 1; h <= horizon; ++h) {
    const auto k = static_cast<size_t>(h);
    pic.line(x(h - 1), y(a(block.response[k - 1])), x(h), y(a(block.response[k])), kBlack, 2);
    DottedLine(pic, x(h - 1), y(0.5), x(h), y(0.5), kBlack, 4, 4);
    if (h < horizon) pic.line(x(h), y(1), x(h), B, kBlack);
  }
  for (int h = 0; h <= horizon && !block.standardError.empty(); ++h) {
    const auto k = static_cast<size_t>(h);
    for (const double band : {1.0, -1.0, 2.0, -2.0}) {
      const double yy = y(a(block.response[k] + band * block.standardError[k]));
      if (yy > T && yy < B) pic.dot(x(h), yy, kBlack, 2);
    }
  }
  pic.print(X, T, top, kBlack);
  pic.print(X, B - pic.textHeight(low), low, kBlack);
  pic.print(L - pic.textWidth("0") / 2, B, "0", kBlack);
  pic.print(X - pic.textWidth(hLabel) / 2, B, hLabel, kBlack);
  frame.left = L;
  frame.right = X;
  frame.bottom = B;
  return {};
}

void MarkHorizon(ScaledPicture& pic, const ResponsePlotFrame& frame, int h) {
  // At horizon 10, the numbers 1 to 9 are printed.
  if (h <= 0 || h >= frame.horizon) return;
  const std::string label = Whole(h);
  const double at = frame.left + (frame.right - frame.left) * h / frame.horizon;
  pic.print(at - pic.textWidth(label) / 2, frame.bottom, label, kBlack);
}

}  // namespace tav
