#pragma once
// The estimates of the density programs FLEXDENS and HUMPVIEW, apart from
// their forms so that tests check them: the option record of a run, the
// kernel density of one variable along the plot range beside a normal
// comparison density, the kernel and SMINK densities of two variables on the
// surface grid, and the texts the plot and the surface show.
//
// The kernel bandwidths scale with the sample: c s n^(-1/5) for one
// variable, the matrix c^2 n^(-1/3) S for two (s and S with divisor n - 1).
// A sample or a grid the formulas cannot take gives a failure text in place
// of values, so nothing divides 0 by 0 on the way to a picture or a file.
#include <Eigen/Core>
#include <atomic>
#include <string>
#include <vector>

#include "num/nonparametric/smink.h"
#include "num/plotting/surface_grid.h"

namespace tav {

// The option state of one run of a density program.
struct DensityOptions {
  int SminkChosen = 0;  // 1 once the SMINK options are confirmed (FLEXDENS)
  double Gamma0 = 0.5;
  int OptimizeGamma = 1;
  int GammaGridPoints = 2;
  double SminkGamma = 1;
  double BandwidthConstant = 1;
  int ComparisonDensity = 0;  // 0 N(m, s^2), 1 N(0, 1), -1 none
  int PlotIntervals = 100;
  double PlotLower[3] = {0, 0, 0};  // 0 one variable, 1 and 2 X(1) and X(2)
  double PlotUpper[3] = {1, 1, 1};
  int GridPointsX1 = 29;
  int GridPointsX2 = 29;
};
DensityOptions& DensityRun();

// The SMINK engine's setting for the density programs: a width within 1e-10
// of 1 is the normal density of the sample.
SminkSettings DensitySminkSettings();

// A curve or a surface, or why there is none.
struct DensityCurve {
  std::string failure;
  std::vector<double> values;  // m + 1 values, lower to upper
};
struct DensitySurface {
  std::string failure;
  SurfaceGrid grid;
};

// The complete observations of the one or two selected variables over the
// chosen range (an observation is dropped when a value is the data set's
// missing-value code), one column a variable.
Eigen::MatrixXd DensitySample();

// Empty when the sample can be estimated: n >= 2 and a positive spread
// (s > 0, det S > 0).
std::string DensitySampleFailure(const Eigen::MatrixXd& x);

// The kernel density of x (one column) at m + 1 points from lower to upper.
DensityCurve KernelDensityCurve(const Eigen::MatrixXd& x, double lower, double upper, int m, double c);
// The comparison density at the same points: kind 0 N(mean, s^2), 1 N(0, 1),
// -1 all zero.
DensityCurve NormalDensityCurve(const Eigen::MatrixXd& x, double lower, double upper, int m, int kind);
// The SMINK density of x (one column) at the same points.
DensityCurve SminkDensityCurve(const SminkSample& sample, double lower, double upper, int m, double gamma);

// The densities of two variables on m1 x m2 points, both bounds of each axis
// on the grid (2 to 32767 points per axis). cancel, when given and raised,
// stops the work with the failure "cancelled".
DensitySurface KernelDensitySurface(const Eigen::MatrixXd& x, const std::string (&names)[2], const double lower[2],
                                    const double upper[2], int m1, int m2, double c,
                                    const std::atomic<bool>* cancel = nullptr);
DensitySurface SminkDensitySurface(const SminkSample& sample, const std::string (&names)[2], const double lower[2],
                                   const double upper[2], int m1, int m2, double gamma,
                                   const std::atomic<bool>* cancel = nullptr);

// The largest value of both curves, at least 0.
double LargestDensity(const DensityCurve& f, const DensityCurve& g);

// The two caption lines of the plot of one variable.
std::string DensityCaptionLine1(bool smink, const std::string& name);
std::string DensityCaptionLine2(bool smink, double gamma, bool optimized, double c, int comparison);
// The surface's caption.
std::string DensitySurfaceCaption(bool smink, double gammaOrC);

// The argument under a place r (0 < r < 1) of the plot's width, written
// with the decimals the range b - a allows.
std::string DensityArgumentText(double a, double b, double r);

// The proposed SMINK window width (sqrt n)^(-alpha/k), to six decimals.
double ProposedSminkGamma(int n, int k, double alpha);

}  // namespace tav
