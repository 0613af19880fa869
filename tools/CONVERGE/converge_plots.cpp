/*
 * Draws four pictures of a sample mean: two distribution functions, a bar density and a sample
 * path. The three distribution pictures share one frame, in which a value is placed around kZero
 * either one to one (-1.5..1.5) or times 0.6 (-2.5..2.5). Each lays down the frame first, then the
 * exact distribution in red, then, for the scaled mean, the blue normal curve over it, and the
 * axis labels last. The path picture has its own scale, with margins taken from measured label
 * sizes.
 */
#include "tools/CONVERGE/converge_plots.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>

#include "common/plot_picture.h"
#include "forms/plot_subs.h"
#include "num/distributions/distributions.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

constexpr ui::Color kRed = ui::Rgb(128, 0, 0);
constexpr ui::Color kBlue = ui::Rgb(0, 0, 128);
constexpr ui::Color kLightGrey = ui::Rgb(192, 192, 192);

// The distribution pictures are 3.4 wide and 1.3 high; the frame runs from
// (0.2, 0.1) to (3.2, 1.1), its bottom edge 0 and its top edge 1 (or the
// scale top of the bars), x = 1.7 the value 0.
constexpr double kLeft = 0.2, kRight = 3.2, kTop = 0.1, kBottom = 1.1, kZero = 1.7;
constexpr int kNormalGrid = 100;

void DrawFrame(ScaledPicture& pic, bool zeroLine) {
  pic.clear();
  pic.rectangle(kLeft, kTop, kRight, kBottom, kBlack);
  if (zeroLine) DottedLine(pic, kZero, kTop, kZero, kBottom, kBlack, 4, 3);
}

void DrawAxisLabels(ScaledPicture& pic, const char* low, const char* high) {
  for (const auto& [x, text] : {std::pair{kLeft, low}, std::pair{kRight, high}, std::pair{kZero, "0"}})
    pic.print(x - pic.textWidth(text) / 2, kBottom, text, kBlack);
}

// A red staircase from the frame's bottom left corner: a solid step to each
// support point, then a dotted jump by its probability.
void DrawStaircase(ScaledPicture& pic, const std::vector<double>& x, const std::vector<double>& p, double& x0,
                   double& y0) {
  // Both are outputs: what the caller passed is replaced, and on return they hold the end of the
  // last jump, from which DrawDistributionOfMean goes on to the right edge. x must ascend.
  x0 = kLeft;
  y0 = kBottom;
  double f = 0;
  for (size_t k = 0; k < x.size(); ++k) {
    pic.line(x0, y0, x[k], y0, kRed);
    x0 = x[k];
    f += p[k];
    const double y = kBottom - static_cast<float>(f);
    DottedLine(pic, x0, y0, x0, y, kRed, 1, 2);
    y0 = y;
  }
}

// A curve over -2.5..2.5 as 100 horizontal segments, each at the height of
// its left grid point.
template <class F>
void DrawNormalSteps(ScaledPicture& pic, F height) {
  // height must return frame units, 0 at the bottom edge and 1 at the top. The first segment runs
  // from z = -2.5 to -2.45, that is x = 0.2 to 0.23.
  double yPrevious = kBottom - height(-2.5);
  for (int i = 1; i <= kNormalGrid; ++i) {
    const double zPrevious = -2.5 + 5.0 * (i - 1) / kNormalGrid, z = -2.5 + 5.0 * i / kNormalGrid;
    pic.line(0.6 * zPrevious + kZero, yPrevious, 0.6 * z + kZero, yPrevious, kBlue);
    yPrevious = kBottom - height(z);
  }
}

double NormalDensity(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi); }

}  // namespace

void DrawDistributionOfMean(ui::Control& picture, const MeanDistribution& d) {
  ScaledPicture pic(picture, 3.4, 1.3);
  DrawFrame(pic, true);
  std::vector<double> x;
  for (const double m : d.mean) x.push_back(kZero + m);
  double x0 = 0, y0 = 0;
  DrawStaircase(pic, x, d.probability, x0, y0);
  pic.line(x0, y0, kRight, y0, kRed);
  DottedLine(pic, kRight, y0, kRight, kTop, kRed, 1, 2);
  DrawAxisLabels(pic, "-1.5", "+1.5");
}

void DrawDistributionOfScaledMean(ui::Control& picture, const MeanDistribution& d) {
  ScaledPicture pic(picture, 3.4, 1.3);
  DrawFrame(pic, true);
  std::vector<double> x;
  // Support points beyond the axis are pulled to its ends, so their probability still counts in
  // the steps: v = -4 becomes -2.5 and lands at 0.6 * -2.5 + 1.7 = 0.2, the left edge.
  for (const double v : d.scaled) x.push_back(0.6 * MinOf(MaxOf(v, -2.5), 2.5) + kZero);
  double x0 = 0, y0 = 0;
  DrawStaircase(pic, x, d.probability, x0, y0);
  DrawNormalSteps(pic, [](double z) { return NormalCDF(z); });
  DrawAxisLabels(pic, "-2.5", "+2.5");
}

void DrawProbabilityOfScaledMean(ui::Control& picture, const MeanDistribution& d) {
  ScaledPicture pic(picture, 3.4, 1.3);
  DrawFrame(pic, false);
  const DensityBars bars = ScaledMeanDensityBars(d);
  // The first two support points give the width of every bar, so the support must be evenly
  // spaced; with fewer than two only the curve is drawn. bars.top must be nonzero even then, since
  // the curve is divided by it.
  if (bars.height.size() >= 2) {
    const double width = 0.6 * (d.scaled[1] - d.scaled[0]);
    for (size_t k = 0; k < bars.height.size(); ++k) {
      const double centre = 0.6 * d.scaled[k] + kZero;
      // Bars are cut at the frame: with a spacing of 0.5 the width is 0.3, and the bar at -2.5
      // would run from 0.05 to 0.35 but starts at 0.2.
      const double left = MinOf(MaxOf(centre - width / 2, kLeft), kRight);
      const double right = MinOf(MaxOf(centre + width / 2, kLeft), kRight);
      const double top = kBottom - bars.height[k] / bars.top;
      pic.fillRectangle(left, top, right, kBottom, kRed);
      pic.line(left, top, left, kBottom, kLightGrey);
      pic.line(right, top, right, kBottom, kLightGrey);
    }
  }
  DrawNormalSteps(pic, [&bars](double z) { return NormalDensity(z) / bars.top; });
  DrawAxisLabels(pic, "-2.5", "+2.5");
}

void DrawMeanPath(ui::Control& picture, const std::vector<double>& path) {
  const size_t n = path.size();
  // A single value would make step divide by zero; the picture is then left as it was.
  if (n < 2) return;
  ScaledPicture pic(picture, 1.0, 1.1);
  pic.clear();
  const std::string first = "1", last = std::to_string(n), top = "1", bottom = "-1";
  const double h = MaxOf(pic.textHeight(first), pic.textHeight(last));
  const double wF = pic.textWidth(first), wL = pic.textWidth(last);
  const double left = MaxOf(0.01, wF / 2);
  // The right margin must hold the labels 1, 0 and -1, printed beside the frame, and half of the
  // last index, which is centred under the frame's corner.
  const double right = MaxOf(MaxOf(MaxOf(pic.textWidth(top), pic.textWidth(bottom)), left), wL / 2);
  // For h = 0.1 the band is 0.85, and y gives 0.0925 for m = 1, 0.475 for m = 0 and 0.8575 for m =
  // -1, so the extremes keep 5% of the band clear at each end.
  const double band = 1 - 1.5 * h;
  pic.rectangle(left, 0.05, 1 - right, 1 - h, kBlack);
  const double step = (1 - left - right) / static_cast<double>(n - 1);
  // +1 at the top of the band, -1 at its bottom.
  const auto y = [band](double m) { return 0.05 + band * (0.9 * (1 - (m + 1) / 2) + 0.05); };
  for (size_t t = 1; t < n; ++t)
    pic.line(left + step * static_cast<double>(t - 1), y(path[t - 1]), left + step * static_cast<double>(t), y(path[t]),
             kRed);
  pic.line(left, y(0), 1 - right, y(0), kBlue);
  pic.print(1 - right, 0.05, top, kBlack);
  pic.print(1 - right, 0.05 + band - pic.textHeight(bottom), bottom, kBlack);
  pic.print(1 - right, 0.05 + band / 2 - pic.textHeight("0") / 2, "0", kBlack);
  pic.print(left - wF / 2, 1 - h, first, kBlack);
  pic.print(1 - right - wL / 2, 1 - h, last, kBlack);
}

}  // namespace tav
