// The two computations the distributions program and the complex unit root
// test are meant to make in a blink: a 100 x 100 table of F critical values
// (the form shows it within half a second of the click) and the finest
// periodogram grid of 2000 observations (some 0.02 s). The tests check
// what they give; how fast they give it is measured here.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "num/distributions/critical_tables.h"
#include "num/unitroot/complex_unit_root.h"

namespace {

void BM_FCriticalTable100x100(benchmark::State& state) {
  const std::vector<int> all = tav::TableSteps(1, 1, 100);
  const double level = static_cast<double>(state.range(0));
  for (auto _ : state) {
    const tav::CriticalTable f = tav::FCriticalTable(all, all, level);
    benchmark::DoNotOptimize(f.values.data());
  }
}
BENCHMARK(BM_FCriticalTable100x100)->Arg(10)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PeriodogramFinestGrid(benchmark::State& state) {
  std::vector<double> y(2000);
  for (size_t t = 0; t < y.size(); ++t)
    y[t] = std::sin(0.3 * static_cast<double>(t)) + 0.001 * static_cast<double>(t % 7);
  for (auto _ : state) {
    const tav::StandardizedPeriodogram p = tav::PeriodogramOnGrid(y, 5000);
    benchmark::DoNotOptimize(p.rhoHat.data());
  }
}
BENCHMARK(BM_PeriodogramFinestGrid)->Unit(benchmark::kMillisecond);

}  // namespace
