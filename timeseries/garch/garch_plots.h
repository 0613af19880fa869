#pragma once
// The data of the GARCH menu's plots, apart from the window, so that tests
// check them: the variances placed at their sample observations, and the
// kernel and normal density curves on 101 points from -4 to 4.
#include <Eigen/Core>
#include <vector>

#include "files/fit_series_files.h"
#include "forms/plot_subs.h"
#include "timeseries/garch/garch_road.h"

namespace tav {

SeriesPlotData GarchVariancePlotData(const GarchSample& sample, const NamedSeries& variances);

struct GarchDensityCurves {
  std::vector<double> kernel, normal;  // 101 values each
  double largest = 0.0;
  static GarchDensityCurves Of(const Eigen::VectorXd& standardizedErrors);
};

// Registers the plot window with the program's hooks.
void RegisterGarchPlots();

}  // namespace tav
