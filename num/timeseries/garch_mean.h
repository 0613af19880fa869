#pragma once
// The conditional mean of a regression with GARCH errors: the errors
// e(t) = y(t) - g(x(t), b), passed through the suite's one ARMA filter when
// the model has ARMA errors, with g the response of the model program (the
// one model evaluator serves a linear model as well as a nonlinear one).
// An observation whose y or some x holds the missing-value code stays in the
// series as an error of 0.
#include <Eigen/Core>
#include <memory>

#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/model_program.h"
#include "num/timeseries/arma_filter.h"
#include "num/timeseries/garch_likelihood.h"

namespace tav {

struct GarchRegressionMean {
  ModelProgram program;
  Eigen::MatrixXd data;  // n rows of the estimation sample: y, then x(1..nx)
  int k = 0;             // mean parameters
  ArmaLagLists arma;     // empty groups: no ARMA part
  int season = 1;
  double missingCode = 0.0;  // 0: none
};

// The residual function of the likelihood: theta(0..k-1) the mean
// parameters, theta(k..k+nA-1) the ARMA coefficients. It owns a copy of the
// mean and its evaluator's workspaces, one for each call under way, so that
// the starts of an estimation may call it from several threads at once.
GarchResidualFunction RegressionGarchResiduals(GarchRegressionMean mean);

// The one-step responses of the same regression at theta (as the residual
// function takes it): y(t) - e(t) where y is known; where y holds the
// missing-value code, g(x(t), b) plus the part of the error that the filter
// predicts from the rows before (the unknown error entering as 0). Every
// row's x must be known. False when the model or the filter fails.
GarchResidualFunction RegressionArmaResponses(GarchRegressionMean mean);

}  // namespace tav
