#pragma once
// A surface z = f(x, y) tabulated on a rectangular grid, as the surface
// viewer takes it: the names and bounds of the two axes, the numbers of grid
// points along each, and the values with x outer and y inner, so value
// (i - 1) * My + (j - 1) (from 0) is f(x_i, y_j). Both bounds are grid points.
#include <string>
#include <vector>

namespace tav {

struct SurfaceGrid {
  std::string xName, yName;
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  int Mx = 0, My = 0;
  std::vector<double> values;  // Mx * My, x outer

  double at(int i, int j) const { return values[static_cast<size_t>(i) * My + j]; }  // from 0
  double xAt(int i) const { return xMin + i * (xMax - xMin) / (Mx - 1); }
  double yAt(int j) const { return yMin + j * (yMax - yMin) / (My - 1); }
};

}  // namespace tav
