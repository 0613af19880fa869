// The exact integrals of the ICM test with chosen instruments on 1,000
// cross-section observations, 3 instruments and 4 parameters, single-threaded
// and on every core, and a batch of 1,000 Monte Carlo draws. Then the
// median regression's ICM test at n = 8,000 with two instruments and 100
// points, beside its simulated I(2) terms alone: the test costs those once
// and its moment values.
#include <benchmark/benchmark.h>

#include <random>

#include "num/core/block_pool.h"
#include "num/icm/icm_integrals.h"
#include "num/icm/quantile_icm.h"

namespace {

tav::IcmIntegralInputs IcmBenchInputs(int n) {
  std::mt19937_64 rng(1000);
  std::normal_distribution<double> z;
  Eigen::MatrixXd x(n, 4), v(n, 3);
  Eigen::VectorXd u(n);
  for (int t = 0; t < n; ++t) {
    for (int j = 0; j < 3; ++j) x(t, j) = v(t, j) = z(rng);
    x(t, 3) = 1;
    u(t) = z(rng);
  }
  tav::IcmIntegralInputs in;
  in.s = tav::BoundIcmInstruments(v).s;
  in.lags = {0, 0, 0};
  in.u = u;
  in.dg = x;
  const tav::IcmEstimationEffect e = tav::IcmEstimationEffectMatrices(u, x);
  in.inverseA = e.inverseA;
  in.sandwich = e.sandwich;
  return in;
}

void BM_ExactIcmIntegrals(benchmark::State& state) {
  const tav::IcmIntegralInputs in = IcmBenchInputs(1000);
  tav::BlockPool pool(state.range(0) == 0 ? tav::BlockPool::DefaultWorkers(256) : 1);
  for (auto _ : state) benchmark::DoNotOptimize(tav::ExactIcmIntegrals(in, &pool).t2);
}
BENCHMARK(BM_ExactIcmIntegrals)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MonteCarloIcmDraws(benchmark::State& state) {
  const tav::IcmIntegralInputs in = IcmBenchInputs(1000);
  tav::BlockPool pool(tav::BlockPool::DefaultWorkers(256));
  for (auto _ : state) benchmark::DoNotOptimize(tav::MonteCarloIcmDraws(in, 7, 0, 1000, &pool, nullptr).sumS2);
}
BENCHMARK(BM_MonteCarloIcmDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

struct MedianIcmBenchData {
  Eigen::VectorXd y, b;
  Eigen::MatrixXd X, v;
};

MedianIcmBenchData MedianIcmData() {
  constexpr int n = 8000;
  std::mt19937_64 rng(8000);
  std::normal_distribution<double> z;
  MedianIcmBenchData d;
  d.y.resize(n);
  d.X.resize(n, 3);
  Eigen::MatrixXd raw(n, 2);
  for (int t = 0; t < n; ++t) {
    raw(t, 0) = z(rng);
    raw(t, 1) = z(rng);
    d.X.row(t) << raw(t, 0), raw(t, 1), 1;
    d.y(t) = 1 + raw(t, 0) - raw(t, 1) + z(rng);
  }
  d.b = Eigen::Vector3d(1, -1, 1);
  d.v = tav::BoundedIcmInstruments(raw, 2).v;
  return d;
}

// Arg 0: the whole test; 1: its simulated I(2) terms alone.
void BM_MedianIcmTest(benchmark::State& state) {
  const MedianIcmBenchData d = MedianIcmData();
  const tav::IcmTestSettings settings;
  const Eigen::MatrixXd points = tav::HypercubePoints(settings.m, 2, settings.c, settings.seed);
  for (auto _ : state) {
    if (state.range(0) == 0) {
      const tav::QuantileIcmTest t = tav::RunQuantileIcmTest(d.y, d.X, d.b, d.v, settings);
      benchmark::DoNotOptimize(t.simulated);
    } else {
      const Eigen::VectorXd terms = tav::SimulatedIcmI2Terms(settings.weight, d.v, points);
      benchmark::DoNotOptimize(terms.data());
    }
  }
}
BENCHMARK(BM_MedianIcmTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
