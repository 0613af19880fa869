#pragma once
// The plot of a nonparametric regression function of one X, which both
// regression programs show in the suite's plot window "Plot1": the function
// read from NPPLT1.TMP drawn as a curve in a frame, optionally against the
// least-squares line in red, the X value of the nearest grid point under the
// pointer, X values printed at double-clicked places, and the picture saved
// as KR followed by six digits. The scaling and the labels are worked out
// here without widgets; the hooks draw them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

namespace ui {
class Control;
}
enum class GridButton;

// The least-squares line y = intercept + slope x drawn beside the function.
struct OlsLine {
  double intercept = 0, slope = 0;
};

// What the host program hands to the window before it shows "Plot1".
struct RegressionPlotSetup {
  std::string windowTitle;  // " Plot of the kernel regression function"
  std::string method;       // the picture's first line: method + " regression of y = " + yName
  std::string yName, xName;
  std::optional<OlsLine> ols;  // the line is drawn only when given
  std::function<void()> done;  // "Done", and the way out after a plot that cannot be drawn
};

// Sets the plot window's caption, hint, picture names and hooks; the
// program shows "Plot1" next. RegisterPlotWindow registers the window.
void PrepareRegressionPlot(RegressionPlotSetup setup);

// The values of the curve (and of the line, when drawn) mapped onto the
// frame: 0 at the top edge, 1 at the bottom edge, from the largest to the
// smallest value of both together.
struct RegressionPlotScale {
  std::vector<double> curve, line;  // line empty when not drawn
  double vmin = 0, vmax = 0;
  std::string failure;  // empty when the values can be drawn
};
// x_l = lower + l (upper - lower) / (G - 1) for the line. Fails when there
// are fewer than 2 values, a value is not finite, or all values are equal.
RegressionPlotScale ScaleRegressionPlot(double lower, double upper, const std::vector<double>& values,
                                        const std::optional<OlsLine>& ols);

// The labels: the bounds of X (three decimals at most, a whole number keeps
// its point: "3."; 4 significant digits with an exponent where three
// decimals would show a tiny value as 0 or a huge one with all its
// digits) and the value scale's ends
// (" 1.2500E-01").
std::string RegressionBoundLabel(double x);
std::string RegressionValueLabel(double v);
// A bound of X as the plot-range boxes propose it: five decimals (whole
// numbers on a discrete X), and 15 significant digits with an exponent
// where the decimals cannot show it, so that the box reads back to the
// bound at any size.
std::string RegressionPlotRangeText(double x, bool discrete);

// The pointer at the fraction r of the frame's width, snapped to the
// nearest of the G grid points (halves to the even one): its index, or
// nullopt on or beyond the frame's edges.
std::optional<int> RegressionGridIndex(double r, int points);
// The X value of grid point k, as the title and the printed marks show it.
std::string RegressionPointerText(double lower, double upper, int points, int k);

// Down and Up of a grid count by the count's rule `after`: Down at the floor
// keeps the count and turns itself off, Up turns Down on again and itself
// off at the top. Both regression programs step their grids by it.
int StepGridCount(GridButton b, int count, const std::function<int(GridButton, int)>& after, ui::Control& down,
                  ui::Control& up);

}  // namespace tav
