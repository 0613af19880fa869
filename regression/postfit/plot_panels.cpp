/*
 * Draws the post-estimation plots on a picture whose y grows downward, with the upper panel ending
 * at 1 and the lower one ending just above the labels near 2. A caller first asks PlotProblem or
 * ForecastPlotProblem for a reason not to draw, because the drawing functions divide by the ranges
 * without checking them. Each two-panel function then finds its ranges, lets Area set the side
 * margins from the text widths, and maps values through Horizontal and PanelY. The margins it
 * returns fit ObservationUnderPointer, which turns a pointer position back into an observation.
 * The scatter diagram does its own scaling.
 */
#include "regression/postfit/plot_panels.h"

#include <algorithm>
#include <cmath>

#include "text/core/numtext.h"

namespace tav {
namespace {

// Position of a value in a panel: the range fills its middle 90 percent.
double PanelY(double top, double height, double v, double lo, double hi) {
  // The fraction is turned round because y grows downward: hi lands at 5 percent of the height and
  // lo at 95 percent. With top 0, height 1 and range 0 to 10, the value 10 gives 0.05 and 0 gives
  // 0.95. hi must exceed lo.
  const double a = 1.0 - (v - lo) / (hi - lo);
  return top + height * (0.05 + 0.9 * a);
}

// About thirty thick dots spread over a line; the first and the last
// observation carry none.
class Markers {
 public:
  explicit Markers(size_t m) : m_(m) {}
  // A true answer means a dot at the segment's start, observation j - 1. Calls must go through j
  // in rising order, with a new object for each line, since c_ remembers the last step reached.
  bool At(size_t j) {  // j: the segment's end, 2..m (1-based)
    if (m_ <= 2) return false;
    // The segments are mapped to steps 0 to 30 and a dot falls where the step rises. j = 2 gives
    // step 0 and so no dot at observation 1. With m = 5 the steps are 0, 10, 20, 30, which gives
    // three dots, at observations 2, 3 and 4.
    const double k = std::nearbyint(30.0 * static_cast<double>(j - 2) / static_cast<double>(m_ - 2));
    if (k > c_) {
      c_ = k;
      return true;
    }
    return false;
  }

 private:
  size_t m_;
  double c_ = 0;
};

// Spreads m observations evenly from xLeft to xRight, with the first and the last exactly on the
// edges.
struct Horizontal {
  double xLeft, xRight;
  size_t m;
  double X(size_t j) const {  // j from 0
    // A single observation has no spacing, and m - 1 would be a zero divisor.
    if (m < 2) return xLeft;
    return xLeft + (xRight - xLeft) * static_cast<double>(j) / static_cast<double>(m - 1);
  }
};

// The plot area between the margins that the first and last labels and the
// widest axis number need.
Horizontal Area(const ScaledPicture& pic, const std::string& first, const std::string& last,
                const std::vector<std::string>& topTexts, const std::vector<std::string>& bottomTexts, size_t m) {
  const double wF = pic.textWidth(first), wL = pic.textWidth(last);
  // The first label is centred under the left edge, so half of it needs room there; 0.01 keeps the
  // edge off the border when the label is narrow.
  const double L = std::max(0.01, wF / 2);
  // Picks by number of characters, not by drawn width, and keeps the earlier text on a tie. The
  // list must not be empty.
  auto longest = [](const std::vector<std::string>& texts) {
    std::string best = texts.front();
    for (const auto& t : texts)
      if (t.size() > best.size()) best = t;
    return best;
  };
  const std::string a = longest(topTexts), b = longest(bottomTexts);
  const std::string c = a.size() > b.size() ? a : b;
  // Axis numbers are printed to the right of the frame and the last label is centred under its
  // right edge, so the wider need counts. The right margin is never smaller than the left.
  double R = std::max(pic.textWidth(c), wL / 2);
  if (R < L) R = L;
  return {L, 1.0 - R, m};
}

}  // namespace

std::string AxisNumber(double v) { return std::string(TrimBlanks(FormatNum(v, "##########.####"))); }

// At most one bound has to move: -3 and 1 become -3 and 3 in the first step, -1 and 4 become -4
// and 4 in the second. Two positive bounds such as 2 and 5 give -5 and 5.
void MakeSymmetric(double& lo, double& hi) {
  if (hi < std::fabs(lo)) {
    hi = std::fabs(lo);
    lo = -hi;
  }
  if (lo > -std::fabs(hi)) {
    lo = -std::fabs(hi);
    hi = -lo;
  }
}

int ObservationUnderPointer(double x, double xLeft, double xRight, int count) {
  if (count <= 1 || xRight <= xLeft) return 0;
  // With 5 observations between 0.1 and 0.9, a pointer at 0.34 gives 4 * 0.24 / 0.8 = 1.2 and so
  // observation 1. The clamp sends positions outside the area to the nearest end.
  const double i = std::nearbyint((count - 1) * (x - xLeft) / (xRight - xLeft));
  return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(count - 1)));
}

std::string PlotProblem(const TwoPanelPlot& plot) {
  // Tested first because the next line reads element 0. The loop also expects bottom to be as long
  // as top.
  if (plot.top.size() < 2) return "fewer than two observations to plot";
  float lo = plot.top[0], hi = plot.top[0], ulo = plot.bottom[0], uhi = plot.bottom[0];
  for (size_t j = 0; j < plot.top.size(); ++j) {
    const float f = plot.top[j] - plot.bottom[j];
    lo = std::min({lo, plot.top[j], f});
    hi = std::max({hi, plot.top[j], f});
    ulo = std::min(ulo, plot.bottom[j]);
    uhi = std::max(uhi, plot.bottom[j]);
  }
  // The upper range covers both lines, so a constant series still passes when its dotted line
  // differs. Written as "not greater", the test also catches a bound that is not a number.
  if (!(hi > lo)) return "the series does not vary";
  // Zeros alone would give the lower panel the range 0 to 0 after MakeSymmetric, and PanelY would
  // divide by zero.
  if (!(std::max(std::fabs(ulo), std::fabs(uhi)) > 0)) return "the lower panel's values are all zero";
  return {};
}

// Requires that PlotProblem returned an empty string and that there is a label for the first and
// the last observation.
PlotMargins DrawTwoPanelPlot(ScaledPicture& pic, const TwoPanelPlot& plot) {
  const size_t N = plot.top.size();
  double yMin = plot.top[0], yMax = plot.top[0], uMin = plot.bottom[0], uMax = plot.bottom[0];
  for (size_t j = 0; j < N; ++j) {
    const double f = plot.top[j] - plot.bottom[j];
    yMin = std::min({yMin, static_cast<double>(plot.top[j]), f});
    yMax = std::max({yMax, static_cast<double>(plot.top[j]), f});
    uMin = std::min(uMin, static_cast<double>(plot.bottom[j]));
    uMax = std::max(uMax, static_cast<double>(plot.bottom[j]));
  }
  MakeSymmetric(uMin, uMax);
  pic.clear();
  const std::string first = plot.labels.front(), last = plot.labels.back();
  // The axis numbers are formed before anything is drawn, since Area needs their widths to place
  // the frame.
  const std::string tMax = AxisNumber(yMax), tMin = AxisNumber(yMin), bMax = AxisNumber(uMax), bMin = AxisNumber(uMin);
  const Horizontal h = Area(pic, first, last, {tMax, tMin}, {bMax, bMin}, N);

  const double h1 = pic.textHeight(plot.firstLegend), h2 = pic.textHeight(plot.secondLegend);
  pic.print(h.xLeft, 0, plot.firstLegend, kBlack);
  pic.print(h.xLeft, h1, plot.secondLegend, kDarkRed);

  // The upper panel takes what the two legend lines leave of the height down to 1.
  const double T1 = h1 + h2, B1 = 1.0, H1 = B1 - T1;
  pic.rectangle(h.xLeft, T1, h.xRight, B1, kBlack);
  Markers markers(N);
  for (size_t j = 1; j < N; ++j) {
    pic.line(h.X(j - 1), PanelY(T1, H1, plot.top[j - 1], yMin, yMax), h.X(j), PanelY(T1, H1, plot.top[j], yMin, yMax),
             kBlack);
    const double f0 = plot.top[j - 1] - plot.bottom[j - 1], f1 = plot.top[j] - plot.bottom[j];
    const double y0 = PanelY(T1, H1, f0, yMin, yMax);
    pic.line(h.X(j - 1), y0, h.X(j), PanelY(T1, H1, f1, yMin, yMax), kDarkRed);
    // j counts from 0 here and from 1 in Markers, hence j + 1; the dot goes on the segment's
    // start.
    if (markers.At(j + 1)) pic.dot(h.X(j - 1), y0, kDarkRed, 3);
  }
  pic.print(h.xRight, T1, tMax, kBlack);
  pic.print(h.xRight, B1 - pic.textHeight(tMin), tMin, kBlack);

  pic.print(h.xLeft, 1.0, plot.bottomCaption, kBlack);
  // The lower panel begins where printing the caption left currentY, so no other print may come
  // between.
  const double T2 = pic.currentY;
  const double B2 = 2.0 - std::max(pic.textHeight(first), pic.textHeight(last));
  const double H2 = B2 - T2;
  pic.rectangle(h.xLeft, T2, h.xRight, B2, kBlack);
  for (size_t j = 1; j < N; ++j)
    pic.line(h.X(j - 1), PanelY(T2, H2, plot.bottom[j - 1], uMin, uMax), h.X(j),
             PanelY(T2, H2, plot.bottom[j], uMin, uMax), kBlack);
  // The range is symmetric, so the zero line runs through the middle of the panel: 0.05 + 0.9 *
  // 0.5 = 0.5.
  const double zero = PanelY(T2, H2, 0.0, uMin, uMax);
  pic.line(h.X(0), zero, h.X(N - 1), zero, kBlack);
  pic.print(h.xRight, zero - pic.textHeight("0") / 2, "0", kBlack);
  pic.print(h.xRight, T2, bMax, kBlack);
  pic.print(h.xRight, B2 - pic.textHeight(bMin), bMin, kBlack);
  pic.print(h.xLeft - pic.textWidth(first) / 2, B2, first, kBlack);
  pic.print(h.xRight - pic.textWidth(last) / 2, B2, last, kBlack);
  // The remark starts at the y that printing the last label left behind, so it has to follow that
  // print.
  if (!plot.remark.empty()) pic.print(h.xLeft, pic.currentY, plot.remark, kBlack);
  return {h.xLeft, h.xRight, B2};
}

// Compares the whole keyword; a route with a suffix such as -ARMA does not match.
bool RouteWithoutStandardErrors(const std::string& route) {
  return route == "CENSFIT" || route == "QUANTILE" || route == "MEDIAN";
}

bool ForecastPlotHasBands(const ForecastTimePlot& plot) {
  return !plot.withoutStandardErrors && !RouteWithoutStandardErrors(plot.route);
}

std::string ForecastPlotProblem(const ForecastTimePlot& plot) {
  if (plot.realizations.size() < 2) return "fewer than two observed forecasts";
  float lo = plot.realizations[0], hi = lo;
  float emax = 0, smax = 0;
  // errors and standardErrors must be as long as realizations, even for a plot without bands,
  // since both are read here regardless.
  for (size_t j = 0; j < plot.realizations.size(); ++j) {
    const float f = plot.realizations[j] - plot.errors[j];
    lo = std::min({lo, plot.realizations[j], f});
    hi = std::max({hi, plot.realizations[j], f});
    emax = std::max(emax, std::fabs(plot.errors[j]));
    smax = std::max(smax, plot.standardErrors[j]);
  }
  if (!(hi > lo)) return "the realizations and forecasts do not vary";
  // Errors that are all zero are acceptable when bands will be drawn, because a positive standard
  // error still gives the lower panel a height.
  if (!(emax > 0) && (!ForecastPlotHasBands(plot) || !(smax > 0))) return "the forecast errors are all zero";
  return {};
}

void ForecastErrorRange(const ForecastTimePlot& plot, double& lo, double& hi) {
  lo = hi = plot.errors[0];
  double sMax = plot.standardErrors[0];
  for (size_t t = 0; t < plot.errors.size(); ++t) {
    lo = std::min(lo, static_cast<double>(plot.errors[t]));
    hi = std::max(hi, static_cast<double>(plot.errors[t]));
    sMax = std::max(sMax, static_cast<double>(plot.standardErrors[t]));
  }
  MakeSymmetric(lo, hi);
  // Errors from -1 to 2 give -2 to 2; with a largest standard error of 1 this becomes -2.5 to 2.5,
  // and with 0.5 it stays. Without bands the standard errors leave the range alone.
  if (ForecastPlotHasBands(plot) && hi < 2.5 * sMax) {
    hi = 2.5 * sMax;
    lo = -hi;
  }
}

std::vector<size_t> MarkerObservations(size_t m) {
  Markers markers(m);
  std::vector<size_t> at;
  // Asks about the same segment ends in the same order as the drawing loops, so the list agrees
  // with the dots drawn.
  for (size_t j = 2; j <= m; ++j)
    if (markers.At(j)) at.push_back(j - 1);
  return at;
}

PlotMargins DrawForecastTimePlot(ScaledPicture& pic, const ForecastTimePlot& plot) {
  const size_t m = plot.realizations.size();
  const bool bands = ForecastPlotHasBands(plot);
  double yMin = plot.realizations[0], yMax = yMin, eMin = 0, eMax = 0;
  for (size_t t = 0; t < m; ++t) {
    // A forecast is not stored but recovered as realization minus error, here and in the drawing
    // loop below.
    const double f = plot.realizations[t] - plot.errors[t];
    yMin = std::min({yMin, static_cast<double>(plot.realizations[t]), f});
    yMax = std::max({yMax, static_cast<double>(plot.realizations[t]), f});
  }
  // Replaces the zeros in eMin and eMax; the bands below must be drawn with this same range to
  // stay inside the frame.
  ForecastErrorRange(plot, eMin, eMax);
  pic.clear();
  const std::string first = plot.labels.front(), last = plot.labels.back();
  std::string errorTitle = "Forecast error";
  if (bands) errorTitle += " (Dotted lines: 1 and 2 times forecast standard errors)";
  const std::string tMax = AxisNumber(yMax), tMin = AxisNumber(yMin), bMax = AxisNumber(eMax), bMin = AxisNumber(eMin);
  const Horizontal h = Area(pic, first, last, {tMax, tMin}, {bMax, bMin}, m);

  const std::string legend1 = "Solid line: " + plot.yName, legend2 = plot.secondLegend.empty()
                                                                         ? "Dotted line: " + plot.route + " forecast"
                                                                         : plot.secondLegend;
  const double h1 = pic.textHeight(legend1), h2 = pic.textHeight(legend2);
  pic.print(h.xLeft, 0, legend1, kBlack);
  pic.print(h.xLeft, h1, legend2, kDarkRed);
  const double T1 = h1 + h2, H1 = 1.0 - T1;
  pic.rectangle(h.xLeft, T1, h.xRight, 1.0, kBlack);
  Markers forecastDots(m);
  for (size_t t = 1; t < m; ++t) {
    pic.line(h.X(t - 1), PanelY(T1, H1, plot.realizations[t - 1], yMin, yMax), h.X(t),
             PanelY(T1, H1, plot.realizations[t], yMin, yMax), kBlack);
    const double f0 = plot.realizations[t - 1] - plot.errors[t - 1], f1 = plot.realizations[t] - plot.errors[t];
    const double y0 = PanelY(T1, H1, f0, yMin, yMax);
    pic.line(h.X(t - 1), y0, h.X(t), PanelY(T1, H1, f1, yMin, yMax), kDarkRed);
    if (forecastDots.At(t + 1)) pic.dot(h.X(t - 1), y0, kDarkRed, 3);
  }
  pic.print(h.xRight, T1, tMax, kBlack);
  pic.print(h.xRight, 1.0 - pic.textHeight(tMin), tMin, kBlack);

  pic.print(h.xLeft, 1.0, errorTitle, kBlack);
  const double T2 = pic.currentY;
  const double B2 = 2.0 - std::max(pic.textHeight(first), pic.textHeight(last));
  const double H2 = B2 - T2;
  pic.rectangle(h.xLeft, T2, h.xRight, B2, kBlack);
  for (size_t t = 1; t < m; ++t)
    pic.line(h.X(t - 1), PanelY(T2, H2, plot.errors[t - 1], eMin, eMax), h.X(t),
             PanelY(T2, H2, plot.errors[t], eMin, eMax), kBlack);
  const double zero = PanelY(T2, H2, 0.0, eMin, eMax);
  if (m >= 2) pic.line(h.X(0), zero, h.X(m - 1), zero, kBlack);
  pic.print(h.xRight, zero - pic.textHeight("0") / 2, "0", kBlack);
  if (bands) {
    for (double factor : {1.0, -1.0, 2.0, -2.0}) {
      // Each of the four band lines needs its own Markers, since a used one has already reached
      // step 30 and would give no more dots.
      Markers dots(m);
      for (size_t t = 1; t < m; ++t) {
        const double y0 = PanelY(T2, H2, factor * plot.standardErrors[t - 1], eMin, eMax);
        pic.line(h.X(t - 1), y0, h.X(t), PanelY(T2, H2, factor * plot.standardErrors[t], eMin, eMax), kBlack);
        if (dots.At(t + 1)) pic.dot(h.X(t - 1), y0, kDarkRed, 3);
      }
    }
  }
  pic.print(h.xRight, T2, bMax, kBlack);
  pic.print(h.xRight, B2 - pic.textHeight(bMin), bMin, kBlack);
  pic.print(h.xLeft - pic.textWidth(first) / 2, B2, first, kBlack);
  pic.print(h.xRight - pic.textWidth(last) / 2, B2, last, kBlack);
  return {h.xLeft, h.xRight, B2};
}

void DrawForecastScatter(ScaledPicture& pic, const std::string& yName, const std::vector<float>& realizations,
                         const std::vector<float>& forecasts) {
  // Both axes share one range; this is what puts equal pairs on the diagonal. At least one pair is
  // needed, with values that are not all equal, because the positions divide by hi - lo.
  double lo = realizations[0], hi = lo;
  for (size_t i = 0; i < realizations.size(); ++i) {
    lo = std::min({lo, static_cast<double>(realizations[i]), static_cast<double>(forecasts[i])});
    hi = std::max({hi, static_cast<double>(realizations[i]), static_cast<double>(forecasts[i])});
  }
  pic.clear();
  const std::string yLab = "Y=Forecast", xLab = "X=" + std::string(TrimBlanks(yName));
  pic.print(0, 0, yLab, kBlack);
  const double top = 3 * pic.textHeight(yLab), bottom = 1 - 3 * pic.textHeight(xLab), left = 0.05,
               right = 1 - pic.textWidth("X ");
  pic.line(left, top, left, bottom, kBlack);
  pic.line(left, bottom, right, bottom, kBlack);
  pic.line(left, bottom, right, top, kBlack);
  pic.print(left - pic.textWidth("Y") / 2, top - pic.textHeight("Y"), "Y", kBlack);
  pic.print(right, bottom - pic.textHeight("X") / 2, "X", kBlack);
  const double W = right - left, H = bottom - top;
  for (size_t i = 0; i < realizations.size(); ++i) {
    // Values fill the middle 90 percent of each axis. A pair halfway up the range gets 0.05 + 0.45
    // = 0.5 of the width and of the height, the centre of the diagonal.
    const double px = left + 0.05 * W + 0.9 * W * (realizations[i] - lo) / (hi - lo);
    const double py = top + 0.05 * H + 0.9 * H * (1 - (forecasts[i] - lo) / (hi - lo));
    // A filled square mark, 0.01 wide and 0.02 high in the picture's units.
    pic.fillRectangle(px - 0.005, py - 0.01, px + 0.005, py + 0.01, kBlack);
  }
  pic.print(1 - pic.textWidth(xLab), bottom + pic.textHeight(xLab), xLab, kBlack);
}

}  // namespace tav
