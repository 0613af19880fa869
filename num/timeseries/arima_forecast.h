#pragma once
// Forecasts of the estimated regression with seasonal ARMA errors: the
// coefficients of the one-step-ahead forecast of u(t) from its own past
// (the AR(infinity) weights), the recursive out-of-sample forecasts, and
// the levels of the forecasts of a differenced series.
#include <Eigen/Core>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/timeseries/arima_cls.h"

namespace tav {

struct [[nodiscard]] ForecastCoefficients {
  // a(j), j = 0..count-1: the weight of u(t - 1 - j) in the forecast of
  // u(t); a(j) = pi(j+1) of e(t) = u(t) - pi(1) u(t-1) - pi(2) u(t-2) - ...
  std::vector<double> a;
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: overflow (an MA root inside the unit circle)
};

// arma: the ARMA coefficients in the filter's group order (all of them).
ForecastCoefficients ArimaForecastCoefficients(std::span<const double> arma, const ArmaLagLists& lags, int season,
                                               int count);

struct [[nodiscard]] RecursiveForecasts {
  std::vector<double> forecast;       // positions n+1..M: b'x(t) + the forecast of u(t)
  std::vector<double> realization;    // the series there, NaN where unknown
  ForecastCoefficients coefficients;  // M + 1 of them
  NumericStatus status = NumericStatus::InvalidInput;
};

// Each out-of-sample forecast uses the sample's regression residuals and
// the forecasts before it, never a realization after the sample.
RecursiveForecasts ArimaRecursiveForecasts(const ArimaData& data, std::span<const double> theta);

// Levels of the forecasts of a series differenced d times. lastLevels(i)
// is the last sample value of the series differenced i times, i = 0..d-1.
// Recursive (multi-step) forecasts: the forecast differences summed from
// the last sample level, once per order of differencing. One-step
// forecasts (oneStep): each level forecast is the previous actual level
// plus the forecast difference, with the realized differences of the
// lower orders, so it never carries the errors of earlier forecasts.
// realizations gives the differenced actual values at the same positions
// (NaN when unknown); the returned realized levels are NaN from the first
// unknown one on.
struct LevelForecasts {
  std::vector<double> forecast, realization;
};
LevelForecasts ForecastLevels(std::span<const double> forecast, std::span<const double> realization,
                              std::span<const double> lastLevels, bool oneStep);

}  // namespace tav

namespace tav {

// The standard errors of one-step-ahead forecasts: sqrt(s2 + d' W d / nW)
// for each row d of D (the derivatives of the fitted value at a forecast
// position), W the variance matrix of sqrt(nW)(theta - theta0) and s2 the
// error variance. NaN where the sum is negative or not finite.
std::vector<double> OneStepForecastStandardErrors(const Eigen::MatrixXd& D, const Eigen::MatrixXd& W, double nW,
                                                  double s2);

}  // namespace tav
