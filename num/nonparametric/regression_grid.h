#pragma once
// The nonparametric estimates on their plot grids: a curve of one X on an
// evenly spaced grid (both bounds grid points) and a surface of two X on
// the viewer's grid, with the first point at which the estimate cannot be
// computed named instead of a 0/0 in a hand-over file; and the rules of the
// grid-count buttons of the options forms.
#include <functional>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/plotting/surface_grid.h"

namespace tav {

class BlockPool;

// The estimate at a point (1 or 2 coordinates): false when it cannot be
// computed there (every kernel weight underflowed, an overflow).
using PointEstimate = std::function<bool(const double* point, double& value)>;

struct [[nodiscard]] GridEvaluation {
  // InvalidInput for fewer than 2 or more than 32767 points a side, bounds
  // that are not finite or not in order; NumericalIssue when the estimate
  // failed at a point (the first in grid order: failedX, failedY).
  NumericStatus status = NumericStatus::InvalidInput;
  double failedX = 0, failedY = 0;
};

// values[l] = f(lower + l (upper - lower) / (points - 1)), l = 0..points-1.
// f must be safe to call from several threads at once when pool is given.
GridEvaluation EvaluateCurve(double lower, double upper, int points, const PointEstimate& f,
                             std::vector<double>& values, BlockPool* pool = nullptr);

// Fills grid.values from the names, bounds and counts already in grid.
GridEvaluation EvaluateSurface(SurfaceGrid& grid, const PointEstimate& f, BlockPool* pool = nullptr);

// The number of grid points after a grid button: one up or down, ten times
// or a tenth. Never below 2 nor beyond 32767 (the files' 16-bit counts); a
// tenth is rounded to the nearest whole number, halves up (25 gives 3, 15
// gives 2, 14 gives 1 and so 2), so that the grid keeps both bounds.
enum class GridButton { Up, Down, TimesTen, Tenth };
int GridCountAfter(GridButton button, int points);
// The same for a side of a plot grid: at least 10 points, and no more than
// the hand-over files' 16-bit count allows with the other side's points
// (1 for a curve), so that a surface never passes 32767 values.
int PlotGridCountAfter(GridButton button, int points, int otherPoints);

}  // namespace tav
