// Conditional least squares of an ARIMA(2,1,2) with intercept on 5,000
// observations: the staged start, the full run and the restarts, then the
// derivatives, variance matrices and forecasts of the completion, as the
// ARIMA program runs them after its files are read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "num/timeseries/arima_cls.h"
#include "num/timeseries/arima_forecast.h"
#include "num/timeseries/arima_inference.h"

namespace {

tav::ArimaData Arima212(int n) {
  std::mt19937_64 rng(5000);
  std::normal_distribution<double> z;
  std::vector<double> e(static_cast<size_t>(n) + 2, 0.0), u(static_cast<size_t>(n) + 2, 0.0);
  for (size_t t = 2; t < e.size(); ++t) {
    e[t] = z(rng);
    u[t] = 0.5 * u[t - 1] + 0.2 * u[t - 2] + e[t] + 0.3 * e[t - 1] - 0.2 * e[t - 2];
  }
  tav::ArimaData d;
  d.y.resize(n);
  for (int t = 0; t < n; ++t) d.y(t) = 0.1 + u[static_cast<size_t>(t) + 2];
  d.x = Eigen::MatrixXd::Ones(n, 1);
  d.sampleSize = n;
  d.lags = {{1, 2}, {}, {1, 2}, {}};
  return d;
}

void BM_ArimaCls212(benchmark::State& state) {
  const tav::ArimaData data = Arima212(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const tav::ArimaEstimate est = tav::EstimateArimaCls(data, tav::ArimaStartValues(data), {});
    const tav::ArimaDerivatives d = tav::ArimaFittedDerivatives(data, est.theta);
    std::vector<double> e;
    (void)tav::ArimaResiduals(data, est.theta, data.parameterCount(), data.sampleSize, e);
    const Eigen::VectorXd u = Eigen::Map<const Eigen::VectorXd>(e.data(), static_cast<long>(e.size()));
    const tav::ArimaVariances v = tav::ArimaVarianceMatrices(d.D, u, est.rss);
    const tav::RecursiveForecasts f = tav::ArimaRecursiveForecasts(data, est.theta);
    benchmark::DoNotOptimize(v.V.data());
    benchmark::DoNotOptimize(f.forecast.data());
    state.counters["runs"] = est.runs;
    state.counters["evaluations"] = static_cast<double>(est.evaluations);
  }
}
BENCHMARK(BM_ArimaCls212)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
