#pragma once
// FLEXMEAN's road from the selection to its hand-over files, apart from the
// forms: the run value the forms pass along (the complete observations of
// Y and the X, the session text and the window widths), the sample checks
// with their messages, the two searches for the window widths and the
// regression function on its plot grid, each ending in a value or a
// sentence that says why there is none.
#include <Eigen/Core>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "num/nonparametric/smink_regression.h"
#include "num/plotting/surface_grid.h"

namespace tav {

struct FlexmeanRun {
  std::string yName;
  std::vector<std::string> xNames;  // one or two, in selection order
  Eigen::VectorXd y;                // the complete observations
  Eigen::MatrixXd x;
  std::string sessionText;
  double gamma0 = 1;
  bool optimize = false;
  int gridPoints = 2;
  double densityGamma = 1, regressionGamma = 1;
  // Filled once the widths are fixed, read by the plot grid.
  std::shared_ptr<const SminkRegressionModel> model;
  int p() const { return static_cast<int>(x.cols()); }
  int n() const { return static_cast<int>(x.rows()); }
};

// The program's settings of the SMINK engine: a width within 1e-7 of 1 is
// the normal density of the sample.
SminkSettings FlexmeanSminkSettings();

// Empty when the sample can be estimated; else why not: fewer than 2
// observations, a constant X or two collinear X (the least-squares normal
// equations singular), named.
std::string FlexmeanSampleFailure(const FlexmeanRun& run);

// The sentence for a failure of the engine.
std::string FlexmeanFailureText(SminkFailure failure);

struct FlexmeanWidths {
  std::string failure;  // empty when found; "cancelled" is not a failure but cancelled is set
  bool cancelled = false;
  double densityGamma = 1, regressionGamma = 1;
  std::shared_ptr<const SminkRegressionModel> model;
};

// Both widths by the grid searches from gamma0 to 1 (the density's first,
// since the regression's criterion weighs by the density at its width), or
// both equal to gamma0 when no search is asked for. progress(regression,
// gamma, done, points) before each grid point; cancel stops the work.
FlexmeanWidths FindFlexmeanWidths(const FlexmeanRun& run, const std::function<void(bool, double, int, int)>& progress,
                                  const std::atomic<bool>* cancel);

// The regression function at the regression width on the plot grid:
// values for one X from lower[0] to upper[0] at points[0] points, or the
// surface of two X. failure names the first point where it cannot be
// computed. done counts the points computed, for the progress.
struct FlexmeanGrid {
  std::string failure;
  bool cancelled = false;
  std::vector<double> curve;
  SurfaceGrid surface;
};
FlexmeanGrid ComputeFlexmeanGrid(const FlexmeanRun& run, const double lower[2], const double upper[2],
                                 const int points[2], std::atomic<long>* done, const std::atomic<bool>* cancel);

}  // namespace tav
