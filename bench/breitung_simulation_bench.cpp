// The simulated p-values of Breitung's rank test for k = 4 series of
// n = 500 observations, one case (no drift): 10,000 replications for each
// r = 0..3, so of q = 4, 3, 2, 1 Gaussian walks, on 1 worker and on every
// processor this process may use, for the speed-up. The numpy peer of the
// same statistics is tests/reference/cointegration/speed_peer.py.
#include <benchmark/benchmark.h>

#include "num/core/block_pool.h"
#include "num/unitroot/breitung_cointegration.h"

namespace {

void BM_BreitungPValues(benchmark::State& state) {
  tav::BreitungSimulation run;
  run.n = 500;
  run.k = 4;
  run.cases = {false};
  run.observed[0] = {2000, 1000, 500, 100};
  run.replications = 10000;
  run.seed = 7;
  run.workers = state.range(0) == 0 ? tav::BlockPool::DefaultWorkers(64) : static_cast<int>(state.range(0));
  for (auto _ : state) {
    const tav::BreitungSimulationResult result = tav::SimulateBreitungPValues(run);
    benchmark::DoNotOptimize(result.cells.data());
  }
  state.counters["workers"] = run.workers;
}
BENCHMARK(BM_BreitungPValues)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
