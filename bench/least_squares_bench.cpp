// Least squares on the largest data set the suite holds (32767 observations,
// the 16-bit limit) with 30 regressors, every statistic of the results text
// on: two passes of k^2 double-double sums, nothing of size n^2.
#include <benchmark/benchmark.h>

#include <Eigen/Core>

#include "num/regression/least_squares.h"
#include "num/regression/two_stage_least_squares.h"

namespace {

constexpr int kRegressionObservations = 32767;
constexpr int kRegressors = 30;

tav::LeastSquaresSpecification LargeModel() {
  tav::LeastSquaresSpecification s;
  s.X = Eigen::MatrixXd::Random(kRegressionObservations, kRegressors);
  s.X.col(kRegressors - 1).setOnes();
  const Eigen::VectorXd beta = Eigen::VectorXd::LinSpaced(kRegressors, -1, 1);
  s.y = s.X * beta + Eigen::VectorXd::Random(kRegressionObservations).cwiseAbs2();
  s.missingCode = -99999.99;
  s.timeSeries = true;
  s.interceptChosen = true;
  return s;
}

void BM_LeastSquares(benchmark::State& state) {
  const tav::LeastSquaresSpecification spec = LargeModel();
  for (auto _ : state) {
    tav::LeastSquaresResult r = tav::EstimateLeastSquares(spec);
    benchmark::DoNotOptimize(r.b.data());
    if (r.status != tav::NumericStatus::Success) state.SkipWithError("estimation failed");
  }
  state.SetItemsProcessed(state.iterations() * kRegressionObservations);
}
BENCHMARK(BM_LeastSquares)->Unit(benchmark::kMillisecond);

// 2SLS with 10 more instruments than regressors.
void BM_TwoStageLeastSquares(benchmark::State& state) {
  const tav::LeastSquaresSpecification ols = LargeModel();
  tav::TwoStageLeastSquaresSpecification spec;
  spec.y = ols.y;
  spec.X = ols.X;
  spec.Z.resize(kRegressionObservations, kRegressors + 10);
  spec.Z << ols.X, Eigen::MatrixXd::Random(kRegressionObservations, 10);
  for (auto _ : state) {
    tav::TwoStageLeastSquaresResult r = tav::EstimateTwoStageLeastSquares(spec);
    benchmark::DoNotOptimize(r.b.data());
    if (r.status != tav::NumericStatus::Success) state.SkipWithError("estimation failed");
  }
  state.SetItemsProcessed(state.iterations() * kRegressionObservations);
}
BENCHMARK(BM_TwoStageLeastSquares)->Unit(benchmark::kMillisecond);

}  // namespace
