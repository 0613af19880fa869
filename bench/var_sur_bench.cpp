// The arithmetic of the iterated SUR of a restricted VAR(2) of three series
// on 203 quarters (the size of the tests' growth rates): the system, least
// squares and 12 SUR rounds, the count gretl takes to converge on those
// data. bench/multidyn_vs_gretl.sh times the whole program around it.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <random>

#include "num/var/var_estimation.h"

namespace {

tav::VarSpecification RestrictedVar() {
  constexpr int n = 203, m = 3;
  std::mt19937 rng(50);
  std::normal_distribution<double> e(0, 0.01);
  tav::VarSpecification spec;
  spec.series = Eigen::MatrixXd::Zero(n, m);
  for (int t = 2; t < n; ++t)
    for (int i = 0; i < m; ++i)
      spec.series(t, i) = 0.005 + 0.3 * spec.series(t - 1, i) + 0.1 * spec.series(t - 1, (i + 1) % m) -
                          0.1 * spec.series(t - 2, i) + e(rng);
  spec.deterministic = Eigen::MatrixXd::Ones(n - 2, 1);
  spec.order = 2;
  spec.pattern.resize(m, m);
  spec.pattern << 1, 1, 0, 1, 1, 1, 1, 0, 1;
  return spec;
}

void BM_VarIteratedSur12Rounds(benchmark::State& state) {
  const tav::VarSpecification spec = RestrictedVar();
  for (auto _ : state) {
    const tav::VarSystemResult built = tav::BuildVarSystem(spec);
    tav::VarEstimate e = tav::EstimateVarOls(built.system);
    for (int r = 0; r < 12; ++r) e = tav::EstimateVarSurStep(built.system, e.L);
    benchmark::DoNotOptimize(e.b.data());
  }
}
BENCHMARK(BM_VarIteratedSur12Rounds)->Unit(benchmark::kMicrosecond);

}  // namespace
