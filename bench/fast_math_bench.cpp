// The suite's logarithm and complementary error function beside the C
// library's, on the values that the probit log-likelihood of the
// whole-program benchmark hands them (bench/nonlinear_model_bench.cpp):
// erfc at -index / sqrt(2), ln at p and at 1 - p; and erfc at arguments
// spread wider (normal, standard deviation 2), since the C library's erfc
// is much cheaper below 0.84 than above, where the suite's costs the same.
// One value at a time, and in columns of the model evaluator's 256 rows.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/bench_data_set.h"
#include "num/core/fast_math.h"
#include "num/nonlinear/model_evaluation.h"

namespace {

constexpr int kValues = 8192;
constexpr int kColumn = tav::ModelWorkspace::kColumnRows;

struct ProbitValues {
  std::vector<double> erfcArguments, probabilities, wideArguments;
};

const ProbitValues& Values() {
  static const ProbitValues values = [] {
    ProbitValues v;
    tav::bench::NormalDraws normal(20261217), wide(20261218);
    Eigen::MatrixXd drawn(kValues, 10);
    for (int t = 0; t < kValues; ++t) {
      // The rows of bench/nonlinear_model_bench.cpp: the index, then the
      // outcome's noise.
      const double x = -tav::bench::DrawBenchRegressors(normal, drawn, t, 0.25) / std::numbers::sqrt2;
      (void)normal.Next();
      const double p = 0.5 * std::erfc(x);
      v.erfcArguments.push_back(x);
      v.probabilities.push_back(t % 2 == 0 ? p : 1.0 - p);
      v.wideArguments.push_back(2.0 * wide.Next());
    }
    return v;
  }();
  return values;
}

template <double (*F)(double)>
void OneAtATime(benchmark::State& state, const std::vector<double>& x) {
  std::vector<double> out(x.size());
  for (auto _ : state) {
    for (size_t t = 0; t < x.size(); ++t) out[t] = F(x[t]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(x.size()));
}

template <void (*F)(const double*, double*, int)>
void InColumns(benchmark::State& state, const std::vector<double>& x) {
  std::vector<double> out(x.size());
  for (auto _ : state) {
    for (size_t t = 0; t < x.size(); t += kColumn) F(x.data() + t, out.data() + t, kColumn);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(x.size()));
}

double CErfc(double x) { return std::erfc(x); }
double CLog(double x) { return std::log(x); }

void BM_ErfcCLibrary(benchmark::State& state) { OneAtATime<CErfc>(state, Values().erfcArguments); }
void BM_ErfcOf(benchmark::State& state) { OneAtATime<tav::ErfcOf>(state, Values().erfcArguments); }
void BM_ErfcColumn(benchmark::State& state) { InColumns<tav::ErfcColumn>(state, Values().erfcArguments); }
void BM_ErfcCLibraryWide(benchmark::State& state) { OneAtATime<CErfc>(state, Values().wideArguments); }
void BM_ErfcColumnWide(benchmark::State& state) { InColumns<tav::ErfcColumn>(state, Values().wideArguments); }
void BM_LogCLibrary(benchmark::State& state) { OneAtATime<CLog>(state, Values().probabilities); }
void BM_LogOf(benchmark::State& state) { OneAtATime<tav::LogOf>(state, Values().probabilities); }
void BM_LogColumn(benchmark::State& state) { InColumns<tav::LogColumn>(state, Values().probabilities); }

BENCHMARK(BM_ErfcCLibrary);
BENCHMARK(BM_ErfcOf);
BENCHMARK(BM_ErfcColumn);
BENCHMARK(BM_ErfcCLibraryWide);
BENCHMARK(BM_ErfcColumnWide);
BENCHMARK(BM_LogCLibrary);
BENCHMARK(BM_LogOf);
BENCHMARK(BM_LogColumn);

}  // namespace
