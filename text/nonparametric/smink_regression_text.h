#pragma once
// The texts of the SMINK regression program: the pieces its window-width
// options append to the session text (the common width, the grid searched,
// the two widths found, the note that the function is the least-squares
// line), the opening of the plot-range form, the surface's caption and the
// progress lines of the searches and the grid. Every piece ends with CR LF.
#include <string>

namespace tav {

// A width as the session text writes it: at most twelve decimals, a whole
// number keeps its point ("1.").
std::string SminkWidthText(double gamma);

// p, the number of X variables (1 or 2), picks "X-variable" or "X-variables".
std::string SminkCommonWidthText(int p, double gamma);
// gamma0Text as the box shows it (".516973").
std::string SminkGridSearchText(const std::string& gamma0Text, int points);
std::string SminkDensityWidthText(int p, double delta);
std::string SminkRegressionWidthText(double gamma);
std::string SminkLinearText();

// The plot-range form's text: the session text under its heading.
std::string SminkPlotRangeText(const std::string& sessionText);
// The surface viewer's caption.
std::string SminkSurfaceCaption(const std::string& yName);

// " Computing SMINK density for gamma =0.51697 [done:12.50%]" and its
// regression counterpart; done and of count grid points.
std::string SminkSearchProgress(bool regression, double gamma, int done, int of);
// " Computing SMINK regression function. Done 40%": the whole part of 100 done / of.
std::string SminkGridProgress(long done, long of);

}  // namespace tav
