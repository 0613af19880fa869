#pragma once
// The forecast of y at regressor values a user types, after least squares:
// the forecast x'b, its standard error sqrt(s^2 + x'Vx/n) (the error
// variance plus the variance of x'b, V being n times the variance matrix of
// b), the degrees of freedom n - k, and confidence intervals from the t
// distribution (df up to 34) or the normal (df from 35).
//
// Intervals are formed from the full-precision forecast and standard error;
// only the text shows them rounded.
#include <Eigen/Core>

#include "num/core/numeric_status.h"

namespace tav {

struct ManualForecastInputs {
  Eigen::VectorXd x;      // k regressor values, the constant's 1 included
  Eigen::VectorXd b;      // k estimates
  Eigen::MatrixXd V;      // k x k
  int n = 0;              // the sample size of the estimation
  double ssr = 0;         // sum of the squared residuals of the sample
  int residualCount = 0;  // how many residuals entered ssr
};

enum class ManualForecastFailure {
  None,
  InvalidInput,      // sizes that do not fit, a value that is not finite, n <= k
  SampleMismatch,    // residualCount differs from n: the hand-over files disagree
  NegativeVariance,  // s^2 + x'Vx/n below 0 (V not positive semi-definite)
};

struct [[nodiscard]] ManualForecast {
  NumericStatus status = NumericStatus::InvalidInput;
  ManualForecastFailure failure = ManualForecastFailure::InvalidInput;
  double forecast = 0;
  double standardError = 0;
  int df = 0;  // n - k
};

ManualForecast ComputeManualForecast(const ManualForecastInputs& inputs);

// From 35 degrees of freedom the standardized forecast error is taken as
// approximately standard normal.
inline constexpr int kForecastNormalFromDf = 35;

struct [[nodiscard]] ForecastInterval {
  double lower = 0;
  double upper = 0;
  double critical = 0;  // the two-sided critical value used
  NumericStatus status = NumericStatus::InvalidInput;
};

// The interval forecast -+ c se at the given confidence (percent, 0 < p < 100).
ForecastInterval ComputeForecastInterval(double forecast, double standardError, int df, double confidencePercent);

}  // namespace tav
