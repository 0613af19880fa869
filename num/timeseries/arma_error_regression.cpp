/*
 * Adapts a regression with ARMA errors to the simplex and derivative routines through function
 * objects built from model.mean. One residual function serves both the objective and the
 * residuals, one response function the responses and their differences; the bounds are tested in
 * the objective alone.
 */
#include "num/timeseries/arma_error_regression.h"

#include <cmath>
#include <memory>

namespace tav {

ClsObjective ArmaErrorObjective(const ArmaErrorRegression& model) {
  ClsObjective o;
  o.regressionCount = model.mean.k;
  o.parameterCount = model.parameterCount();
  auto residuals = std::make_shared<GarchResidualFunction>(RegressionGarchResiduals(model.mean));
  // Copies of the objective share this scratch vector, so they must not run at the same time.
  auto work = std::make_shared<std::vector<double>>();
  auto lower = std::make_shared<std::vector<double>>(model.lower);
  auto upper = std::make_shared<std::vector<double>>(model.upper);
  const int k = model.mean.k;
  o.rss = [residuals, work, lower, upper, k](std::span<const double> theta, int inUse) {
    for (int j = 0; j < k; ++j) {
      const size_t i = static_cast<size_t>(j);
      const double b = theta[i];
      // The negated test also rejects a NaN; coefficients past the end of a bounds list are
      // unbounded.
      if (i < lower->size() && !(b >= (*lower)[i])) return kArimaRejected;
      if (i < upper->size() && !(b <= (*upper)[i])) return kArimaRejected;
    }
    if (!(*residuals)(theta.subspan(0, static_cast<size_t>(inUse)), *work)) return kArimaRejected;
    double sum = 0;
    for (double e : *work) sum += e * e;
    // Finite residuals can still overflow here: 1e200 squared is infinite.
    return std::isfinite(sum) ? sum : kArimaRejected;
  };
  return o;
}

bool ArmaErrorResiduals(const ArmaErrorRegression& model, std::span<const double> theta, std::vector<double>& e) {
  if (!RegressionGarchResiduals(model.mean)(theta, e)) return false;
  // Tests the residuals, not their squares, so 1e200 passes here though the objective rejects it.
  for (double v : e)
    if (!std::isfinite(v)) return false;
  return true;
}

bool ArmaErrorResponses(const ArmaErrorRegression& model, std::span<const double> theta, std::vector<double>& r) {
  return RegressionArmaResponses(model.mean)(theta, r);
}

ArimaDerivatives ArmaErrorResponseDerivatives(const ArmaErrorRegression& model, std::span<const double> theta) {
  const GarchResidualFunction responses = RegressionArmaResponses(model.mean);
  return FittedValueDerivatives(responses, theta);
}

}  // namespace tav
