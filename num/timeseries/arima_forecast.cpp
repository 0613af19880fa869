#include "num/timeseries/arima_forecast.h"
#include "num/core/not_a_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {

ForecastCoefficients ArimaForecastCoefficients(std::span<const double> arma, const ArmaLagLists& lags, int season,
                                               int count) {
  ForecastCoefficients out;
  if (count < 1 || static_cast<int>(arma.size()) != lags.Count()) return out;
  // The power series of -[AR polynomials] / [MA polynomials]: index j + 1
  // holds the coefficient of L^(j+1); the polynomial starts as -1. The
  // AR products run downwards and the MA divisions upwards, as in the
  // filter, so the filter itself applied to the impulse -1, 0, 0, ... gives
  // the series.
  std::vector<double> series(static_cast<size_t>(count) + 1, 0.0);
  series[0] = -1.0;
  const ArmaFilterStatus status = ArmaFilter(series, arma, lags, season);
  if (!status.ok()) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.a.assign(series.begin() + 1, series.end());
  out.status = NumericStatus::Success;
  return out;
}

RecursiveForecasts ArimaRecursiveForecasts(const ArimaData& data, std::span<const double> theta) {
  RecursiveForecasts out;
  const int m = data.positions(), n = data.sampleSize, kx = data.kx();
  if (n < 1 || n > m || static_cast<int>(theta.size()) != data.parameterCount()) return out;
  out.coefficients = ArimaForecastCoefficients(theta.subspan(static_cast<size_t>(kx)), data.lags, data.season, m + 1);
  if (out.coefficients.status != NumericStatus::Success) {
    out.status = out.coefficients.status;
    return out;
  }
  const std::vector<double>& a = out.coefficients.a;
  std::vector<double> u(static_cast<size_t>(m)), bx(static_cast<size_t>(m));
  for (int t = 0; t < m; ++t) {
    double v = 0;
    for (int j = 0; j < kx; ++j) v += data.x(t, j) * theta[static_cast<size_t>(j)];
    bx[static_cast<size_t>(t)] = v;
    if (t < n) u[static_cast<size_t>(t)] = data.y(t) - v;
  }
  for (int t = n; t < m; ++t) {
    double f = 0;
    for (int j = 0; j < t; ++j) f += a[static_cast<size_t>(j)] * u[static_cast<size_t>(t - 1 - j)];
    u[static_cast<size_t>(t)] = f;
    const double yhat = bx[static_cast<size_t>(t)] + f;
    if (!std::isfinite(yhat)) {
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    out.forecast.push_back(yhat);
    out.realization.push_back(data.y(t));
  }
  out.status = NumericStatus::Success;
  return out;
}

LevelForecasts ForecastLevels(std::span<const double> forecast, std::span<const double> realization,
                              std::span<const double> lastLevels, bool oneStep) {
  const size_t H = forecast.size();
  const size_t d = lastLevels.size();
  // actual[h], h = 0..H: the realized series of the current order at the
  // last sample position (h = 0) and the positions after it.
  std::vector<double> actual(H + 1, kNaN), predicted(forecast.begin(), forecast.end());
  for (size_t h = 0; h < H; ++h) actual[h + 1] = h < realization.size() ? realization[h] : kNaN;
  for (size_t i = d; i-- > 0;) {
    std::vector<double> lower(H + 1, kNaN), lowerForecast(H, kNaN);
    lower[0] = lastLevels[i];
    for (size_t h = 1; h <= H; ++h) lower[h] = lower[h - 1] + actual[h];  // NaN from the first unknown on
    double running = lastLevels[i];
    for (size_t h = 0; h < H; ++h) {
      if (oneStep) {
        lowerForecast[h] = lower[h] + predicted[h];
      } else {
        running += predicted[h];
        lowerForecast[h] = running;
      }
    }
    actual = std::move(lower);
    predicted = std::move(lowerForecast);
  }
  LevelForecasts out;
  out.forecast = predicted;
  out.realization.assign(actual.begin() + 1, actual.end());
  return out;
}

}  // namespace tav

namespace tav {

std::vector<double> OneStepForecastStandardErrors(const Eigen::MatrixXd& D, const Eigen::MatrixXd& W, double nW,
                                                  double s2) {
  std::vector<double> se(static_cast<size_t>(D.rows()));
  for (Eigen::Index t = 0; t < D.rows(); ++t) {
    const double v = s2 + D.row(t).dot(W * D.row(t).transpose()) / nW;
    se[static_cast<size_t>(t)] = v >= 0 && std::isfinite(v) ? std::sqrt(v) : kNaN;
  }
  return se;
}

}  // namespace tav
