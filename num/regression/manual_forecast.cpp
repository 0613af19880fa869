#include "num/regression/manual_forecast.h"

#include <cmath>

#include "num/distributions/critical_values.h"

namespace tav {
namespace {

ManualForecast Failed(ManualForecastFailure failure) {
  ManualForecast f;
  f.failure = failure;
  f.status =
      failure == ManualForecastFailure::NegativeVariance ? NumericStatus::NumericalIssue : NumericStatus::InvalidInput;
  return f;
}

}  // namespace

ManualForecast ComputeManualForecast(const ManualForecastInputs& in) {
  const Eigen::Index k = in.b.size();
  if (k == 0 || in.x.size() != k || in.V.rows() != k || in.V.cols() != k || in.n <= k)
    return Failed(ManualForecastFailure::InvalidInput);
  if (!in.x.allFinite() || !in.b.allFinite() || !in.V.allFinite() || !std::isfinite(in.ssr) || in.ssr < 0)
    return Failed(ManualForecastFailure::InvalidInput);
  if (in.residualCount != in.n) return Failed(ManualForecastFailure::SampleMismatch);

  ManualForecast f;
  f.df = in.n - static_cast<int>(k);
  f.forecast = in.x.dot(in.b);
  const double variance = in.ssr / f.df + in.x.dot(in.V * in.x) / in.n;
  if (!(variance >= 0)) {
    ManualForecast failed = Failed(ManualForecastFailure::NegativeVariance);
    failed.forecast = f.forecast;
    failed.df = f.df;
    return failed;
  }
  f.standardError = std::sqrt(variance);
  f.status = NumericStatus::Success;
  f.failure = ManualForecastFailure::None;
  return f;
}

ForecastInterval ComputeForecastInterval(double forecast, double standardError, int df, double confidencePercent) {
  if (!(confidencePercent > 0 && confidencePercent < 100) || df < 1 || !std::isfinite(forecast) ||
      !(standardError >= 0))
    return {};
  const double level = 100 - confidencePercent;
  const DistributionValue c = df >= kForecastNormalFromDf ? NormalCriticalChecked(level) : TCriticalChecked(df, level);
  if (c.status != NumericStatus::Success) return {0, 0, c.value, c.status};
  return {forecast - c.value * standardError, forecast + c.value * standardError, c.value, NumericStatus::Success};
}

}  // namespace tav
