#pragma once
// The drawing of a density estimate on a picture box: two title lines, a
// frame, the curve over an evenly spaced grid, a dotted vertical line at 0
// when the grid reaches it, the density's maximum and 0 to the right of the
// frame and the grid's ends and 0 under it. One function, so that the
// suite's plot module can take it over.
#include <string>
#include <vector>

#include "common/plot_picture.h"

namespace tav {

struct DensityPlot {
  std::string title1, title2;
  std::vector<double> f;  // the estimate at each grid point (at least 2)
  double xmin = 0, xmax = 1, fmax = 0;
};

// Draws in the picture's scale of width 1 and height 1.1. A flat zero
// estimate (fmax 0) is drawn as a line on the frame's bottom.
void DrawDensityPlot(ScaledPicture& pic, const DensityPlot& plot);

}  // namespace tav
