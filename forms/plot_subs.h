#pragma once
// The suite's one series plot module: time plots of one to three series
// (one box each, or all in one box with colours and a legend), the function
// plot of one or two curves over an interval, and the pointer read-out and
// double-click marks over the last drawing. The plot window (plot_window.h)
// calls these through the hooks of the program that hosts it.
//
// The drawing works in the box's own units: 1 wide and 1.1 (bands, function
// plot) or 1.2 (one box) high, origin at the top left, y downwards; the
// values fill the middle 90 percent of a box, the observation labels stand
// centred under the box's left and right edges, the value labels right of
// the box at its top and bottom edge (with an exponent, "1.5E+300", where
// the values reach 1E+16 or all stay below 1E-04).
#include <functional>
#include <string>
#include <vector>

#include "common/plot_picture.h"
#include "platform/ui.h"

namespace tav {

// What the pointer routines need of the last drawing.
struct PlotGeometry {
  double LeftX = 0.0;
  double RightX = 1.0;
  double TopValue = 1.0;
  double BottomValue = 0.0;
  double SmallestDrawnY = 0.0;
  double LargestDrawnY = 0.0;
  double BoxTop = 0.0;
  double BoxBottom = 1.0;
  double SavedBottom = 1.0;
  double ScaleHeight = 1.1;
};

// The series to draw: k names and k rows of n values, observations t1..t2
// (numbers of the data set, from 1) whose labels the plot writes.
struct SeriesPlotData {
  std::vector<std::string> names;
  std::vector<std::vector<double>> values;
  int t1 = 1;
  int t2 = 1;
};

// The module's state for the program's run: the display options, the range
// and the geometry of the last drawing.
struct PlotSubsState {
  int StandardizeFlag = 0;
  int SeparateBoxesFlag = 0;
  // 1 sample lines with markers in the legend and markers on series 2 and 3;
  // 2 plain coloured curves; 0 names alone in the legend, markers on the curves.
  int LineDisplayOption = 0;
  // The value labels of the bands: "###############0.000" with one leading
  // blank (the series viewer) instead of "################.####".
  bool FixedDecimalValueLabels = false;
  int t1 = 1;
  int t2 = 1;
  PlotGeometry Geometry;
  std::string DefaultTitle;
  // The last pointer position over the picture, where a double click marks.
  double CurrentX = 0.0;
  double CurrentY = 0.0;
  bool Drawn = false;
  // The label of observation t; the data set's date labels unless a test sets it.
  std::function<std::string(int)> Label;
};
PlotSubsState& PlotSubs();

// Empty when the plot was drawn, else the message that says why nothing could be.
using PlotMessage = std::string;

// The selected series over t1..t2, as the plot takes them.
SeriesPlotData SelectedSeries(int t1, int t2);

// Draws the series into the picture box by the options (one series always in
// its band, unstandardized), keeps the geometry and saves the clean copy
// TAVOLIN.DAT\BMP.TMP. A series whose values are all equal lies in the middle
// of its box.
PlotMessage DrawSeriesPlot(ui::Control& picture, const SeriesPlotData& data);

// Draws f (solid) and, unless flag < 0, g (dotted) at m equally spaced points
// of [low, high] under a header of three lines, the value scale from 0 at the
// bottom to fmax at the top; with zeroLine, a dotted vertical line at 0 with
// "0" under it when the interval holds 0 inside; saves the clean copy.
PlotMessage DrawFunctionPlot(ui::Control& picture, const std::string& text1, const std::string& text2,
                             const std::string& text3, std::vector<double> f, std::vector<double> g, double low,
                             double high, double fmax, int flag, bool zeroLine = false);

// A double click: the label of the observation under the last pointer
// position, printed under the box with a tick (inside the box only).
void MarkObservation(ui::Control& picture);
// A pointer move (x, y in the picture's units): the observation and, where
// the scale allows it, the value under the pointer in the title label.
void ShowPointerObservation(double x, double y, ui::Control& label, ui::Control& picture);

// The mark of a point picked on a plot: its label centred under x on the
// frame's bottom edge, never left of the picture, and a tick up from the edge.
void MarkUnderFrame(ScaledPicture& pic, double x, double bottom, const std::string& label);

// A dotted (onPixels 1) or dashed line: onPixels drawn, offPixels left out, in turn.
void DottedLine(const ScaledPicture& pic, double x1, double y1, double x2, double y2, ui::Color c, int onPixels,
                int offPixels);

// The observation offset under a fraction r of the box width (0..m), halves to even.
int ObservationOffset(double r, int m);
// The pattern of the value read-out for a value range.
std::string ReadoutPattern(double range);

}  // namespace tav
