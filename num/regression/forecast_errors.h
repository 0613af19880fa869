#pragma once
// One-step-ahead forecasts of an estimated regression: the standard error of
// each forecast and the out-of-sample R-square of the forecasts whose
// realization is observed.
#include <Eigen/Core>
#include <span>

#include "num/core/numeric_status.h"

namespace tav {

struct [[nodiscard]] ForecastErrorsResult {
  Eigen::VectorXd standardErrors;  // one per row of the derivatives
  double s2 = 0.0;                 // SSR / (n - k), the disturbance variance
  NumericStatus status = NumericStatus::InvalidInput;
};

// derivatives: one row per forecast observation, the derivatives of the
// response with respect to the k parameters there (a linear model's
// regressors). V: n times the variance matrix of the estimates, as WALDT.TMP
// holds it. The forecast variance is s2 + d'(V/n)d: the disturbance's
// variance plus that of the fitted response. InvalidInput when the sizes
// disagree, n <= k, or ssr is not positive (a perfect fit leaves no scale
// for the disturbance); NumericalIssue when a variance comes out negative.
ForecastErrorsResult ForecastStandardErrors(const Eigen::Ref<const Eigen::MatrixXd>& derivatives,
                                            const Eigen::Ref<const Eigen::MatrixXd>& V, int n, double ssr);

struct [[nodiscard]] OutOfSampleFit {
  int m = 0;              // realizations compared
  double msfe = 0.0;      // mean squared forecast error
  double mean = 0.0;      // mean of the realizations
  double variance = 0.0;  // their variance about that mean, divided by m
  double rSquare = 0.0;   // 1 - msfe / variance; may be negative
  NumericStatus status = NumericStatus::InvalidInput;
};

// realizations and forecasts of the observed forecast observations, in the
// same order. InvalidInput when the sizes differ or none is given;
// NumericalIssue when the realizations do not vary (no R-square: msfe and
// mean are still filled).
OutOfSampleFit OutOfSampleRSquare(std::span<const double> realizations, std::span<const double> forecasts);

}  // namespace tav
