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
  // The criterion's weights f_delta(x_t)^2, f_delta the standardized
  // density without the observations equal to x_t.
  Eigen::VectorXd weights;
};

struct [[nodiscard]] SminkRegressionSetup {
  SminkFailure failure = SminkFailure::BadDimension;
  bool singular = false;  // the least-squares normal equations are singular
  SminkRegressionModel model;
  bool Ok() const { return failure == SminkFailure::None && !singular; }
};

// y: n values; x: n x p, p = 1 or 2. Fits the least-squares line (on the
// standardized X, its slopes then carried back to the units of X, so that X
// near 1E-150 or 1E+150 leave the normal equations as well conditioned as X
// near 1) and the criterion's weights (n densities at the sample points).
SminkRegressionSetup MakeSminkRegression(const Eigen::Ref<const Eigen::VectorXd>& y,
                                         const Eigen::Ref<const Eigen::MatrixXd>& x, double densityGamma,
                                         const SminkSettings& settings = {}, BlockPool* pool = nullptr);

// Whether the normal equations of the least-squares line are singular.
bool SminkLeastSquaresSingular(const SminkSample& sample);

// The least-squares line at the point.
double SminkLeastSquaresLine(const SminkRegressionModel& model, const double* point);

// m(x) at the regression width gamma, from every observation (`terms`
// Every), or as the criterion predicts Y(t): without the observations
// equal to the point in every coordinate in its densities and residual
// smoothing (LeaveOutEqual), the least-squares line keeping them all; the
// divisor stays n.
SminkValue SminkRegressionAt(const SminkRegressionModel& model, const double* point, double gamma,
                             SminkTerms terms = SminkTerms::Every);

// CV(gamma) = (1/n) sum_t (y_t - m(x_t))^2 w_t, m(x_t) by the rule
// LeaveOutEqual above and w_t the model's weights: the criterion of the
// standardized X (see smink.h). Shared out over pool when given, with the
// same result on any number of threads.
SminkValue SminkRegressionCriterion(const SminkRegressionModel& model, double gamma, BlockPool* pool = nullptr);
// That rule in the words of the help document.
inline constexpr const char* kSminkRegressionLeaveOutRule =
    "Y(t) is predicted by the estimate computed without the observations equal to X(t) (the least-squares line "
    "still takes every observation)";

}  // namespace tav
