#pragma once
// The least-squares line y = a + b x through the points of a scatter diagram,
// and the bounds of the diagram's axes: x from its smallest to its largest
// value, y over every point and the whole line over that x range.
#include <span>

#include "num/core/numeric_status.h"

namespace tav {

struct [[nodiscard]] ScatterLine {
  double a = 0.0, b = 0.0;
  double xLow = 0.0, xHigh = 0.0, yLow = 0.0, yHigh = 0.0;
  // InvalidInput: fewer than three points; NumericalIssue: all x equal (no
  // line) or all points at one height and on a flat line (no y scale); the
  // bounds are filled as far as they exist.
  NumericStatus status = NumericStatus::InvalidInput;
  // False also for a line whose ends over the x range lie beyond the range
  // of doubles: the points are drawn without it.
  bool lineExists = false;
};

ScatterLine FitScatterLine(std::span<const double> x, std::span<const double> y);

}  // namespace tav
