#pragma once
// The suite's one function plot: one or two curves over an interval in a
// frame, with the titles above it, the interval's ends (and 0) under it and
// the value scale's top and 0 right of it. The frame, the mapping of the
// data onto it and the axis labels come from text/plotting/function_plot_layout.h;
// this draws them. The plot module's function plot and the density plots
// of the estimation programs are drawn here.
#include <string>
#include <vector>

#include "common/plot_picture.h"
#include "text/plotting/function_plot_layout.h"

namespace tav {

struct FunctionPlot {
  std::vector<std::string> titles;  // at least one line
  // The first title's height counts this many times in the header: the
  // room left between the titles and the frame.
  double firstTitleLines = 1;
  std::vector<double> f;  // solid, at equally spaced points of [low, high]
  std::vector<double> g;  // dotted, at the same points; empty for none
  double low = 0, high = 1, fmax = 1;
  BoundLabels boundLabels = BoundLabels::FourDecimals;
  ZeroMark zeroMark = ZeroMark::None;
};

// Clears the picture (its scale: 1 wide, 1.1 high) and draws the plot.
PlotBox DrawFunctionPlotOn(ScaledPicture& pic, const FunctionPlot& plot);

}  // namespace tav
