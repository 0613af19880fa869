// The bandwidth cross-validation of the kernel regression for n = 5,000 and
// 20 grid points, one continuous X (two kernel sums a term, for the bias
// correction), on every core and on one: bench/kernel_regression_numpy.py
// times a vectorised numpy evaluation of the same sums on the same data;
// likewise the SMINK density's gamma search.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <cmath>

#include "num/core/block_pool.h"
#include "num/nonparametric/kernel_regression.h"
#include "num/nonparametric/smink.h"

namespace {

constexpr int kKernelObservations = 5000;
constexpr int kKernelGridPoints = 20;

// The data the numpy script makes alike: x on [0, 10) by the golden-ratio
// sequence, y = sin x plus a second low-discrepancy sequence as noise.
tav::KernelRegressionData KernelBenchData() {
  Eigen::VectorXd y(kKernelObservations);
  Eigen::MatrixXd x(kKernelObservations, 1);
  for (int t = 0; t < kKernelObservations; ++t) {
    double whole = 0;
    x(t, 0) = 10 * std::modf(t * 0.6180339887498949, &whole);
    y(t) = std::sin(x(t, 0)) + 0.3 * (std::modf(t * 0.7548776662466927, &whole) - 0.5);
  }
  return tav::MakeKernelRegression(y, x, {false}).data;
}

void BM_KernelBandwidthSearch(benchmark::State& state) {
  const tav::KernelRegressionData data = KernelBenchData();
  const std::vector<double> grid = tav::BandwidthGrid(0.2, 2.0, kKernelGridPoints);
  tav::BlockPool pool(state.range(0) == 0 ? tav::BlockPool::DefaultWorkers(64) : 1);
  for (auto _ : state) {
    const tav::KernelCrossValidation cv = tav::CrossValidateBandwidth(data, grid, &pool);
    benchmark::DoNotOptimize(cv.best);
    if (cv.status != tav::NumericStatus::Success) state.SkipWithError("search failed");
  }
  state.counters["workers"] = pool.Workers();
}
BENCHMARK(BM_KernelBandwidthSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The SMINK density's gamma search on the same x: 20 criteria, each the
// squared integral (n^2 / 2 terms) and n leave-out densities (n^2 terms).
void BM_SminkGammaSearch(benchmark::State& state) {
  const tav::SminkSample sample = tav::MakeSminkSample(KernelBenchData().x).sample;
  tav::BlockPool pool(state.range(0) == 0 ? tav::BlockPool::DefaultWorkers(64) : 1);
  for (auto _ : state) {
    const tav::SminkGridSearch search = tav::SearchSminkGamma(
        0.05, kKernelGridPoints, [&](double g) { return tav::SminkDensityCriterion(sample, g, {}, &pool); });
    benchmark::DoNotOptimize(search.best);
    if (!search.Ok()) state.SkipWithError("search failed");
  }
  state.counters["workers"] = pool.Workers();
}
BENCHMARK(BM_SminkGammaSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
