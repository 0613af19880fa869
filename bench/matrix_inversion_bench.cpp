// The decimal Gauss-Jordan inversion costs about n^3 decimal multiply-and-
// subtract steps on the n x 2n working matrix, plus as many for the check of
// A times the inverse; the estimation programs invert moment matrices of a
// few dozen regressors, so n = 30 is the size that matters.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <random>

#include "num/linalg/matrix_inversion.h"

namespace {

// X'X of 200 observations of n regressors of mixed size: positive definite,
// with elements from about 1 to 1e12.
Eigen::MatrixXd MomentMatrix(int n) {
  std::mt19937 rng(30);
  std::uniform_real_distribution<double> u(-1, 1);
  Eigen::MatrixXd X(200, n);
  for (int t = 0; t < 200; ++t)
    for (int j = 0; j < n; ++j) X(t, j) = u(rng) * std::pow(10.0, j % 7);
  return X.transpose() * X;
}

void BM_InvertMatrix(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Eigen::MatrixXd A = MomentMatrix(n);
  for (auto _ : state) {
    tav::MatrixInversionResult r = tav::InvertMatrix(A);
    if (r.singular != 0) state.SkipWithError("singular");
    benchmark::DoNotOptimize(r.inverse.data());
  }
}
BENCHMARK(BM_InvertMatrix)->Arg(5)->Arg(12)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
