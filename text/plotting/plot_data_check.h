#pragma once
// The two plot-data texts that users bring to FILEVIEW, checked and read:
// a curve y = f(x) (a caption line, then one pair "x y" a line, x not
// decreasing, at least three pairs) and a surface z = f(x, y) (caption, the
// two axis names, "MinX MaxX", "MinY MaxY", "n m" with n, m >= 5, then the
// n x m values in any arrangement, x outer). Items are separated by blanks
// only; "," or "." is the decimal mark. Blanks and double quotes around a
// line are removed before it is read. A number that no double holds
// (1E+400) is refused with its line, never read as 0.
#include <string>
#include <string_view>
#include <vector>

#include "num/plotting/surface_grid.h"

namespace tav {

struct PlotDataCheck {
  bool ok = false;
  std::string caption;
  // The report for the window's title line (with its leading blank); empty
  // when the text was accepted.
  std::string title;
  // A message shown first in a message box titled "Data error"; empty when none.
  std::string message;
  // The refusal makes the work copy useless: it is deleted and forgotten.
  // A curve refused only for the order of x keeps it.
  bool dropWorkCopy = false;
  std::vector<double> x, y;  // the accepted curve
  SurfaceGrid grid;          // the accepted surface
};

// The counts of the texts are 16-bit, as in the files the viewers read.
inline constexpr int kMaxPlotCount = 32767;

PlotDataCheck CheckCurveText(std::string_view text);
PlotDataCheck CheckSurfaceText(std::string_view text);

}  // namespace tav
