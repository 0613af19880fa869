#pragma once
// Out-of-sample forecasts of an estimated VAR
//   z(t) = A(1) z(t-1) + ... + A(p) z(t-p) + D d(t) + u(t)
// over the observations after the estimation sample: one-step-ahead
// forecasts, each from the observed values before it, and recursive
// forecasts, which start at the end of the sample and feed on the earlier
// forecasts. Observations are rows 0..n-1; a value that is not known is NaN.
#include <Eigen/Core>
#include <span>
#include <vector>

namespace tav {

struct VarForecastModel {
  std::vector<Eigen::MatrixXd> lags;  // A(1..p), k x k each, zero for the excluded pairs
  Eigen::MatrixXd deterministic;      // D, k x m (m may be 0)
};

struct VarForecastData {
  Eigen::MatrixXd series;         // n x k, NaN where missing
  Eigen::MatrixXd deterministic;  // n x m: d(t) at every observation, beyond the sample too
  int sampleEnd = 0;              // the row of the last observation of the estimation sample
};

// clang-format off
enum class [[nodiscard]] VarForecastOutcome {
  Computed,
  NoPeriod,      // no observation after the sample that this kind can forecast
  SinglePeriod,  // recursive only: the one period's forecast is the one-step-ahead one
  InvalidInput,  // sizes that do not fit, or fewer than p observations up to the sample end
};
// clang-format on

struct [[nodiscard]] VarForecasts {
  int first = 0;                // the row of the first forecast period
  Eigen::MatrixXd forecast;     // periods x k
  Eigen::MatrixXd realization;  // periods x k, NaN where not known
  Eigen::MatrixXd error;        // realization - forecast, NaN where the realization is not known
  VarForecastOutcome outcome = VarForecastOutcome::InvalidInput;
};

// Periods sampleEnd+1 .. min(last complete row + 1, n-1): every lag a
// forecast uses is observed.
VarForecasts VarOneStepForecasts(const VarForecastModel& model, const VarForecastData& data);

// Periods sampleEnd+1 .. n-1, with the data up to sampleEnd only.
VarForecasts VarRecursiveForecasts(const VarForecastModel& model, const VarForecastData& data);

// The realized size of the errors of one series' forecasts: the mean square
// of the known errors, divided by the number of the last row that has one
// (a series misses values only at its end). Given from two such rows on.
struct ForecastErrorSummary {
  bool available = false;
  double meanSquare = 0.0;
  double rootMeanSquare = 0.0;
};
ForecastErrorSummary SummarizeForecastErrors(std::span<const double> errors);

}  // namespace tav
