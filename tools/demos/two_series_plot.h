#pragma once
// Two series of equal length as connected lines on one scale from -bound to
// +bound: a legend line for each above a framed plot area, the scale's two
// ends right of the frame at its top and bottom edges, and the first and
// last labels of the horizontal axis centred under its edges. The lines
// keep 5 percent of the area free above and below.
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

struct TwoSeriesPlot {
  std::vector<double> first, second;  // equal lengths, at least 2
  std::string firstLegend, secondLegend;
  ui::Color firstColour = 0, secondColour = 0;
  double bound = 0;  // not negative; 0 leaves the values unscaled
  std::string leftLabel, rightLabel;
};

// Draws over what the picture shows; a caller that repeats a plot clears
// the picture first.
void DrawTwoSeriesPlot(ui::Control& picture, const TwoSeriesPlot& plot);

}  // namespace tav
