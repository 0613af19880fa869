/*
 * Forecasts a VAR past its estimation sample and measures the size of the errors. Both forecast
 * routines check the sizes through Fits, apply the same one-period equation in Forecast and pass
 * the block of results to Tables, which sets the realizations beside it. They differ in the matrix
 * the lags are read from: the observed series, or a copy that the forecasts overwrite row by row.
 */
#include "num/var/var_forecasts.h"
#include "num/core/not_a_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {

namespace {

bool Fits(const VarForecastModel& model, const VarForecastData& data) {
  const Eigen::Index k = data.series.cols();
  const Eigen::Index n = data.series.rows();
  if (k < 1 || model.deterministic.rows() != k || model.deterministic.cols() != data.deterministic.cols() ||
      data.deterministic.rows() != n)
    return false;
  for (const Eigen::MatrixXd& a : model.lags)
    if (a.rows() != k || a.cols() != k) return false;
  const auto p = static_cast<int>(model.lags.size());
  // The first forecast row is sampleEnd + 1 and reads back p rows, so p = 2 needs sampleEnd of at
  // least 1. A sampleEnd of n - 1 passes here and becomes NoPeriod in the callers.
  return data.sampleEnd + 1 >= p && data.sampleEnd < n;
}

// yhat(t) from the path, whose rows hold the values at and before t-1.
Eigen::VectorXd Forecast(const VarForecastModel& model, const VarForecastData& data, const Eigen::MatrixXd& path,
                         Eigen::Index t) {
  Eigen::VectorXd y = model.deterministic * data.deterministic.row(t).transpose();
  // A NaN in a lag row reaches the forecast even through a zero coefficient, since 0 times NaN is
  // NaN.
  for (size_t j = 0; j < model.lags.size(); ++j)
    y.noalias() += model.lags[j] * path.row(t - 1 - static_cast<Eigen::Index>(j)).transpose();
  return y;
}

VarForecasts Tables(const VarForecastData& data, int first, const Eigen::MatrixXd& forecast) {
  VarForecasts out;
  out.first = first;
  out.forecast = forecast;
  out.realization = data.series.middleRows(first, forecast.rows());
  out.error = out.realization - out.forecast;
  out.outcome = VarForecastOutcome::Computed;
  return out;
}

}  // namespace

VarForecasts VarOneStepForecasts(const VarForecastModel& model, const VarForecastData& data) {
  VarForecasts out;
  if (!Fits(model, data)) return out;
  const Eigen::Index n = data.series.rows();
  Eigen::Index lastComplete = -1;
  for (Eigen::Index t = 0; t < n; ++t)
    if (!data.series.row(t).array().isNaN().any()) lastComplete = t;
  const int first = data.sampleEnd + 1;
  // With n = 10, sampleEnd = 5 and row 7 the last complete one, the periods are 6 to 8.
  const auto last = static_cast<int>(std::min(lastComplete + 1, n - 1));
  if (last < first) {
    out.outcome = VarForecastOutcome::NoPeriod;
    return out;
  }
  Eigen::MatrixXd forecast(last - first + 1, data.series.cols());
  for (int t = first; t <= last; ++t) forecast.row(t - first) = Forecast(model, data, data.series, t).transpose();
  return Tables(data, first, forecast);
}

VarForecasts VarRecursiveForecasts(const VarForecastModel& model, const VarForecastData& data) {
  VarForecasts out;
  if (!Fits(model, data)) return out;
  const auto n = static_cast<int>(data.series.rows());
  const int first = data.sampleEnd + 1;
  if (first >= n) {
    out.outcome = VarForecastOutcome::NoPeriod;
    return out;
  }
  if (first == n - 1) {
    out.outcome = VarForecastOutcome::SinglePeriod;
    return out;
  }
  Eigen::MatrixXd path = data.series;
  // Blanking keeps later observations out of the recursion. Ascending t then fills each row before
  // a later period reads it as a lag.
  path.bottomRows(n - first).setConstant(kNaN);
  for (int t = first; t < n; ++t) path.row(t) = Forecast(model, data, path, t).transpose();
  return Tables(data, first, path.bottomRows(n - first));
}

ForecastErrorSummary SummarizeForecastErrors(std::span<const double> errors) {
  ForecastErrorSummary out;
  size_t lastKnown = 0;
  double sum = 0.0;
  for (size_t r = 0; r < errors.size(); ++r)
    if (!std::isnan(errors[r])) {
      sum += errors[r] * errors[r];
      lastKnown = r + 1;
    }
  // Errors 1, 2, NaN give lastKnown = 2 and a mean square of 5 / 2 = 2.5.
  if (lastKnown < 2) return out;
  out.available = true;
  out.meanSquare = sum / static_cast<double>(lastKnown);
  out.rootMeanSquare = std::sqrt(out.meanSquare);
  return out;
}

}  // namespace tav
