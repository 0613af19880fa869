/*
 * Turns a grid of function values read from a file into a framed curve and lets the pointer read X
 * values off it. PrepareRegressionPlot comes first: it stores the setup in the one Shown() state
 * and installs the hooks, which capture nothing and reach that state through Shown() and
 * PlotSubs(). DrawRegression then reads the grid, has ScaleRegressionPlot map it to fractions of
 * the frame, draws it and leaves the frame's geometry for the pointer hooks. Those act only while
 * PlotSubs().Drawn is true, which a successful drawing sets as its last step.
 */
#include "analysis/nonparametric/regplot/regression_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/plot_picture.h"
#include "files/regression_plot_file.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "num/nonparametric/regression_grid.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

constexpr double kRegressionScaleHeight = 1.2;
constexpr int kRegressionPictureKind = 3;  // KR000001.BMP and on

// What the pointer hooks need of the drawn grid.
struct RegressionPlotShown {
  RegressionPlotSetup setup;
  double lower = 0, upper = 0;
  int points = 0;
};
RegressionPlotShown& Shown() {
  static RegressionPlotShown shown;
  return shown;
}

// The way out of a plot that cannot be drawn waits until the window's
// activation has returned: it unloads the window.
void LeavePlot() {
  ui::Post([] {
    DeleteCleanPicture();
    if (Shown().setup.done) Shown().setup.done();
  });
}

void DrawRegression(ui::Control& label, ui::Control& picture) {
  RegressionPlotShown& s = Shown();
  // Cleared before anything can fail, so that an early return leaves the pointer hooks idle
  // instead of pairing old geometry with a new grid.
  PlotSubs().Drawn = false;
  const ReadResult<RegressionPlotGrid> grid = ReadRegressionPlotGrid(InDataFolder(kRegressionPlotFile));
  if (!grid) {
    const std::string cause = grid.failure().cause;
    ShowMessage("The regression function cannot be read from TAVOLIN.DAT/" + std::string(kRegressionPlotFile) +
                    (cause.empty() ? std::string(".") : " (" + cause + ")."),
                0, "Error");
    return LeavePlot();
  }
  s.lower = grid->lower;
  s.upper = grid->upper;
  s.points = static_cast<int>(grid->values.size());
  const RegressionPlotScale scale = ScaleRegressionPlot(s.lower, s.upper, grid->values, s.setup.ols);
  if (!scale.failure.empty()) {
    label.setCaption(" " + scale.failure);
    ShowMessage(scale.failure, 0, "Error");
    return LeavePlot();
  }

  ScaledPicture pic(picture, 1.0, kRegressionScaleHeight);
  pic.clear();
  const std::string xlo = RegressionBoundLabel(s.lower), xhi = RegressionBoundLabel(s.upper);
  const std::string vtop = RegressionValueLabel(scale.vmax), vbot = RegressionValueLabel(scale.vmin);
  const double hx = std::max(pic.textHeight(xlo), pic.textHeight(xhi));
  const double left = std::max(0.01, pic.textWidth(xlo) / 2);
  const double edge = pic.edgeRoom();
  // The value labels stand to the right of the frame and half of the upper X label reaches past
  // its right edge, so the widest of these sets the margin.
  const double margin =
      std::max({pic.textWidth(vtop) + edge, pic.textWidth(vbot) + edge, left, pic.textWidth(xhi) / 2 + edge});
  const double right = 1.0 - margin;
  std::vector<std::string> titles = {s.setup.method + " regression of y = " + s.setup.yName, "on x = " + s.setup.xName};
  if (s.setup.ols) titles.emplace_back("compared with the OLS regression line (red)");
  double ht = 0;
  for (const std::string& t : titles) ht += pic.textHeight(t);
  // The same band is kept above and below, as tall as the titles or the X labels need: with 0.1
  // the frame runs from 0.1 to 0.9, and a scaled value of 0.25 is drawn at 0.1 + 0.8 * 0.25 = 0.3.
  const double band = std::max(hx, ht);
  const double top = band, height = 1.0 - 2 * band, bottom = top + height;

  pic.print(left, 0, titles.front(), kBlack);
  for (size_t i = 1; i < titles.size(); ++i) pic.print(left, pic.currentY, titles[i], kBlack);
  pic.rectangle(left, top, right, bottom, kBlack);
  // At least 2 here, since ScaleRegressionPlot fails on fewer, so n - 1 can divide; a line that is
  // not empty has as many points as the curve.
  const size_t n = scale.curve.size();
  for (size_t i = 1; i < n; ++i) {
    const double xa = left + (right - left) * static_cast<double>(i - 1) / static_cast<double>(n - 1);
    const double xb = left + (right - left) * static_cast<double>(i) / static_cast<double>(n - 1);
    pic.line(xa, top + height * scale.curve[i - 1], xb, top + height * scale.curve[i], kBlack);
    if (!scale.line.empty()) pic.line(xa, top + height * scale.line[i - 1], xb, top + height * scale.line[i], kDarkRed);
  }
  pic.print(right, top, vtop, kBlack);
  pic.print(right, bottom - pic.textHeight(vbot), vbot, kBlack);
  pic.print(left - pic.textWidth(xlo) / 2, bottom, xlo, kBlack);
  pic.print(right - pic.textWidth(xhi) / 2, bottom, xhi, kBlack);

  PlotGeometry& g = PlotSubs().Geometry;
  g.LeftX = left;
  g.RightX = right;
  g.BoxTop = top;
  g.BoxBottom = bottom;
  g.SavedBottom = bottom;
  g.ScaleHeight = kRegressionScaleHeight;
  picture.setVisible(true);
  // Without the clean copy "Restore picture" draws anew.
  (void)picture.saveImageAs(CleanPicturePath(), "BMP");
  PlotSubs().Drawn = true;
}

// Gives nothing before a successful drawing or for a frame without width, which also keeps the
// division defined. With the frame from 0.1 to 0.9, x = 0.3 becomes the fraction 0.25.
std::optional<int> PointerIndex(double x) {
  const PlotGeometry& g = PlotSubs().Geometry;
  if (!PlotSubs().Drawn || !(g.RightX > g.LeftX)) return std::nullopt;
  return RegressionGridIndex((x - g.LeftX) / (g.RightX - g.LeftX), Shown().points);
}

// The way back from an index to a place in the picture. It divides by points - 1, so k should come
// from PointerIndex, which yields no index for fewer than 2 points.
double GridPlace(int k) {
  const PlotGeometry& g = PlotSubs().Geometry;
  return g.LeftX + (g.RightX - g.LeftX) * k / (Shown().points - 1);
}

}  // namespace

void PrepareRegressionPlot(RegressionPlotSetup setup) {
  // Replacing the whole state drops the previous plot's grid. The argument is moved from here, so
  // later lines must read Shown().setup.
  Shown() = RegressionPlotShown{std::move(setup), 0, 0, 0};
  PlotSubs().Drawn = false;
  PlotWindowState& w = PlotWindow();
  w.PlotCaption = Shown().setup.windowTitle;
  w.PictureKind = kRegressionPictureKind;
  w.Hint =
      "Move the mousepointer over the picture in order to see the X value. Double click the picture to print the X "
      "value.";
  w.ScaleHeight = [] { return kRegressionScaleHeight; };
  PlotHooks& h = w.Hooks;
  h.DrawPlot = DrawRegression;
  h.PlotMouseMove = [](double x, double /*y*/, ui::Control& label, ui::Control& /*picture*/) {
    const std::optional<int> k = PointerIndex(x);
    if (!k) return;
    const RegressionPlotShown& s = Shown();
    label.setCaption(" Mousepointer: x = " + RegressionPointerText(s.lower, s.upper, s.points, *k));
    // The double-click hook receives no position, so the snapped place is left here for it.
    PlotSubs().CurrentX = GridPlace(*k);
  };
  h.PlotDoubleClick = [](ui::Control& picture) {
    const std::optional<int> k = PointerIndex(PlotSubs().CurrentX);
    if (!k) return;
    const RegressionPlotShown& s = Shown();
    const PlotGeometry& g = PlotSubs().Geometry;
    const double px = GridPlace(*k);
    // Marks go strictly inside the frame; the first and last grid points lie on its edges, where
    // the bound labels already stand.
    if (!(g.LeftX < px && px < g.RightX)) return;
    ScaledPicture pic(picture, 1.0, kRegressionScaleHeight);
    const std::string text = RegressionPointerText(s.lower, s.upper, s.points, *k);
    pic.print(px - pic.textWidth(text) / 2, g.BoxBottom, text, kBlack);
    pic.line(px, g.BoxBottom, px, g.BoxBottom - pic.textHeight(text) / 2, kBlack);
  };
  h.Done = [] {
    if (Shown().setup.done) Shown().setup.done();
  };
}

// Curve and line share one scale, so their distance in the picture is meaningful. With curve
// values 1 and 3 and a line from 0 to 4, vmin is 0 and vmax 4, and the curve becomes 0.75 and
// 0.25: larger values get smaller fractions because the picture's y grows downwards.
RegressionPlotScale ScaleRegressionPlot(double lower, double upper, const std::vector<double>& values,
                                        const std::optional<OlsLine>& ols) {
  RegressionPlotScale s;
  const size_t n = values.size();
  if (n < 2) {
    s.failure = "The regression function has fewer than 2 grid points to draw.";
    return s;
  }
  s.curve = values;
  if (ols)
    for (size_t i = 0; i < n; ++i)
      s.line.push_back(ols->intercept +
                       ols->slope * (lower + static_cast<double>(i) * (upper - lower) / static_cast<double>(n - 1)));
  const auto [lo, hi] = std::minmax_element(s.curve.begin(), s.curve.end());
  s.vmin = *lo;
  s.vmax = *hi;
  for (double v : s.line) {
    s.vmin = std::min(s.vmin, v);
    s.vmax = std::max(s.vmax, v);
  }
  const bool finite = std::all_of(s.curve.begin(), s.curve.end(), [](double v) { return std::isfinite(v); }) &&
                      std::all_of(s.line.begin(), s.line.end(), [](double v) { return std::isfinite(v); });
  const double span = s.vmax - s.vmin;
  // The negated test also catches a span that is NaN, and the last one a span that overflows
  // although both ends are finite, as from -1e308 to 1e308.
  if (!finite || !(span > 0) || !std::isfinite(span)) {
    s.failure = "Not enough variation to display the results!";
    s.curve.clear();
    s.line.clear();
    return s;
  }
  for (double& v : s.curve) v = 1.0 - (v - s.vmin) / span;
  for (double& v : s.line) v = 1.0 - (v - s.vmin) / span;
  return s;
}

std::string RegressionBoundLabel(double x) { return FormatNumAnySize(x, "##########0.###", 4, 0.5); }

std::string RegressionPlotRangeText(double x, bool discrete) {
  // A discrete X's bound is whole: its pattern rounds on purpose.
  if (discrete) return FormatNumAnySize(std::round(x), "################0");
  return FormatNumAnySize(x, "################0.#####");
}

std::string RegressionValueLabel(double v) { return " " + Trimmed(FormatNum(v, "0.0000E+00")); }

std::optional<int> RegressionGridIndex(double r, int points) {
  // Written so that a NaN fraction is refused as well.
  if (points < 2 || !(r > 0 && r < 1)) return std::nullopt;
  return ObservationOffset(r, points - 1);
}

std::string RegressionPointerText(double lower, double upper, int points, int k) {
  // Index 0 gives lower and points - 1 gives upper: from 0 to 10 with 5 points, k = 3 is 7.5.
  // Needs at least 2 points.
  return RegressionBoundLabel(lower + k * (upper - lower) / (points - 1));
}

int StepGridCount(GridButton b, int count, const std::function<int(GridButton, int)>& after, ui::Control& down,
                  ui::Control& up) {
  const int next = after(b, count);
  // Down goes off at the click that changes nothing, not at the one that reaches the floor.
  if (b == GridButton::Down && next == count) down.setEnabled(false);
  if (b == GridButton::Up) down.setEnabled(true);
  // The rule is tried one step ahead without taking that step, so `after` must have no side
  // effects.
  up.setEnabled(after(GridButton::Up, next) > next);
  return next;
}

}  // namespace tav
