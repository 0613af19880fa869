// The exact integrals of the ICM test with chosen instruments on 1,000
// cross-section observations, 3 instruments and 4 parameters, single-threaded
// and on every core, and a batch of 1,000 Monte Carlo draws.
#include <benchmark/benchmark.h>

#include <random>

#include "num/core/block_pool.h"
#include "num/icm/icm_integrals.h"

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

}  // namespace
