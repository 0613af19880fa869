#pragma once
// A regression y(t) = g(x(t), b) + u(t) whose errors follow a multiplicative
// seasonal ARMA model, estimated by conditional least squares: the response
// g of a linear or nonlinear model program through the one model evaluator,
// the errors through the one ARMA filter (both by way of
// num/timeseries/garch_mean.h), the simplex runs of the ARIMA estimation
// (num/timeseries/arima_cls.h) and its derivatives and variance matrices
// (num/timeseries/arima_inference.h).
//
// The parameter vector holds b(1..k), then the ARMA coefficients in the
// filter's group order.
#include <span>
#include <vector>

#include "num/timeseries/arima_cls.h"
#include "num/timeseries/arima_inference.h"
#include "num/timeseries/garch_mean.h"

namespace tav {

struct ArmaErrorRegression {
  GarchRegressionMean mean;          // program, rows (y, x), k, lags, season, missing code
  std::vector<double> lower, upper;  // bounds of b(1..k), inclusive
  int parameterCount() const { return mean.k + mean.arma.Count(); }
};

// The objective of the simplex runs: the sum of the squared conditional
// residuals over all rows (every pre-sample value taken as zero), at full
// precision, or kArimaRejected for a b(j) outside its bounds, a failing
// model evaluation or filter, or an overflow.
ClsObjective ArmaErrorObjective(const ArmaErrorRegression& model);

// The conditional residuals e over the rows at theta (all parameters).
bool ArmaErrorResiduals(const ArmaErrorRegression& model, std::span<const double> theta, std::vector<double>& e);

// The responses over the rows at theta: y - e where y is known, else g plus
// the error predicted from the rows before.
bool ArmaErrorResponses(const ArmaErrorRegression& model, std::span<const double> theta, std::vector<double>& r);

// The derivatives of the responses with respect to every parameter
// (differences as the ARIMA estimation takes them).
ArimaDerivatives ArmaErrorResponseDerivatives(const ArmaErrorRegression& model, std::span<const double> theta);

}  // namespace tav
