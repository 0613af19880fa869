#pragma once
// The SMINK regression function m(x) = E[Y | X = x] of one Y on one or two
// X: the least-squares line weighted by the SMINK density of X at the
// regression width gamma, plus a smoothing of the least-squares residuals,
// over the SMINK density at the density width delta. gamma = delta = 1
// gives the least-squares line itself. The regression width is chosen by a
// cross-validation criterion weighted by the squared density of X.
#include <Eigen/Core>

#include "num/nonparametric/smink.h"

namespace tav {

struct SminkRegressionModel {
  SminkSample sample;         // the X sample
  Eigen::VectorXd y;          // n values of Y
  Eigen::VectorXd beta;       // p slopes in the order of X, then the constant
  Eigen::VectorXd residuals;  // y - fitted, n values
  double densityGamma = 1;    // delta
  SminkSettings settings;     // the unit tolerance of the densities
  Eigen::VectorXd weights;    // the criterion's weights f_delta(x_t)^2
};

struct [[nodiscard]] SminkRegressionSetup {
  SminkFailure failure = SminkFailure::BadDimension;
  bool singular = false;  // the least-squares normal equations are singular
  SminkRegressionModel model;
  bool Ok() const { return failure == SminkFailure::None && !singular; }
};

// y: n values; x: n x p, p = 1 or 2. Fits the least-squares line and the
// criterion's weights (n densities at the sample points).
SminkRegressionSetup MakeSminkRegression(const Eigen::Ref<const Eigen::VectorXd>& y,
                                         const Eigen::Ref<const Eigen::MatrixXd>& x, double densityGamma,
                                         const SminkSettings& settings = {}, BlockPool* pool = nullptr);

// The least-squares line at the point.
double SminkLeastSquaresLine(const SminkRegressionModel& model, const double* point);

// m(x) at the regression width gamma. An observation equal to the point in
// every coordinate is left out of the residual smoothing (the density's
// rule); the divisor stays n.
SminkValue SminkRegressionAt(const SminkRegressionModel& model, const double* point, double gamma);

// CV(gamma) = (1/n) sum_t (y_t - m(x_t))^2 w_t, m(x_t) by the rule of
// SminkRegressionAt: every observation equal to x_t is left out of its
// densities and residual smoothing, the least-squares line keeps them all.
// Shared out over pool when given, with the same result on any number of
// threads.
SminkValue SminkRegressionCriterion(const SminkRegressionModel& model, double gamma, BlockPool* pool = nullptr);
// That rule in the words of the help document.
inline constexpr const char* kSminkRegressionLeaveOutRule =
    "Y(t) is predicted by the estimate computed without the observations equal to X(t) (the least-squares line "
    "still takes every observation)";

}  // namespace tav
