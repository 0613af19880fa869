#pragma once
// The drawings of the post-estimation plots on a picture box: the
// two-panel plot of a series with its fit or trend above and the residuals
// or differences below, the forecast time plot with its bands of forecast
// standard errors, and the scatter diagram of forecasts and realizations.
#include <string>
#include <vector>

#include "common/plot_picture.h"

namespace tav {

struct TwoPanelPlot {
  std::string route;
  std::string yName;
  std::string firstLegend;    // "Solid line: " + y's name
  std::string secondLegend;   // the dotted line's legend, in dark red
  std::string bottomCaption;  // above the lower panel
  std::string remark;         // under the labels (the trend plot's)
  double scaleHeight = 2.2;
  std::vector<std::string> labels;
  std::vector<float> top;     // the series; the dotted line is top - bottom
  std::vector<float> bottom;  // residuals or differences, drawn about zero
};

struct PlotMargins {
  double xLeft = 0.0;
  double xRight = 1.0;
  double bottom = 0.0;  // the y of the label row under the lower panel
};

// What keeps the plot from being drawn (fewer than two observations, a
// range of width zero); empty when it can be.
std::string PlotProblem(const TwoPanelPlot& plot);
PlotMargins DrawTwoPanelPlot(ScaledPicture& pic, const TwoPanelPlot& plot);

struct ForecastTimePlot {
  std::string route;
  std::string yName;
  std::vector<std::string> labels;
  std::vector<float> realizations, errors, standardErrors;
  std::string secondLegend;            // the dotted line's legend; empty: route + " forecast"
  bool withoutStandardErrors = false;  // no bands, whatever the route (recursive forecasts)
};
// Whether the plot draws the bands of one and two standard errors.
bool ForecastPlotHasBands(const ForecastTimePlot& plot);
// The routes whose forecasts have no standard errors.
bool RouteWithoutStandardErrors(const std::string& route);
std::string ForecastPlotProblem(const ForecastTimePlot& plot);
// The lower panel's range: the errors' range made symmetric about zero and,
// where the forecasts have standard errors, widened to 2.5 times the largest
// one so that the bands of two standard errors fit.
void ForecastErrorRange(const ForecastTimePlot& plot, double& lo, double& hi);
// The observations (numbered from 1) at which a dotted line of m
// observations carries a thick dot: about thirty, spread evenly, never the
// first or the last.
std::vector<size_t> MarkerObservations(size_t m);
PlotMargins DrawForecastTimePlot(ScaledPicture& pic, const ForecastTimePlot& plot);

// Forecasts against realizations, with the diagonal on which a forecast
// equal to its realization lies. The picture's scale is 1 by 1.1.
void DrawForecastScatter(ScaledPicture& pic, const std::string& yName, const std::vector<float>& realizations,
                         const std::vector<float>& forecasts);

// The observation (0-based) under a pointer at x: its position between the
// plot area's edges, rounded half to even and held within 0 and count - 1.
int ObservationUnderPointer(double x, double xLeft, double xRight, int count);

// An axis value as the plots print it ("12." "0.5" as ".5", rounded to four
// decimals).
std::string AxisNumber(double v);

// The ranges of the lower panels: [-M, M] with M the larger absolute bound.
void MakeSymmetric(double& lo, double& hi);

}  // namespace tav
