#pragma once
// The picture of one innovation response: the response over the horizons
// 0..H in a frame whose vertical range is plus and minus 1.05 times the
// variable's largest response, a dashed zero line, ticks at the horizons,
// and dots at one and two standard errors either side where the block has
// them (those that fall outside the frame are left out). Drawn with the suite's plot module in
// the picture's own units: 1 wide and 1.1 high.
#include <string>

#include "common/plot_picture.h"
#include "files/var_response_files.h"

namespace tav {

// What the pointer and the double click need of the last drawing.
struct ResponsePlotFrame {
  int horizon = 0;
  double left = 0.0, right = 1.0, bottom = 1.0;
};

// The horizon under x, rounded to the nearest (halves to even), within 0..H.
int HorizonUnder(const ResponsePlotFrame& frame, double x);

// Draws the block; empty when drawn, else what the picture says instead (a
// variable that no innovation moves has no vertical range).
std::string DrawResponsePlot(ScaledPicture& pic, const ResponsePlotBlock& block, int horizon, ResponsePlotFrame& frame);

// Prints horizon h under the frame; horizons 0 and H carry labels already.
void MarkHorizon(ScaledPicture& pic, const ResponsePlotFrame& frame, int h);

}  // namespace tav
