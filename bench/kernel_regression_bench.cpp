// The bandwidth cross-validation of the kernel regression for n = 5,000 and
// 20 grid points, one continuous X (two kernel sums a term, for the bias
// correction), on every core and on one: bench/kernel_regression_numpy.py
// times a vectorised numpy evaluation of the same sums on the same data;
// likewise the SMINK density's gamma search. Then the bivariate kernel
// density on its default surface of 29 x 29 points over 5,000 pairs, beside
// the loops it replaced: the inverse bandwidth matrix's products (which
// formed det H, lost for data near 1E+-150) and the correlation form with a
// division for each of its three ratios.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <cmath>

#include "num/core/block_pool.h"
#include "num/nonparametric/kernel_density.h"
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

// 5,000 correlated pairs and the surface viewer's default grid over them.
struct SurfaceBenchData {
  Eigen::MatrixXd x;
  Eigen::Matrix2d bandwidth;
  double lower[2], upper[2];
};

SurfaceBenchData SurfaceData() {
  SurfaceBenchData d;
  d.x.resize(kKernelObservations, 2);
  for (int t = 0; t < kKernelObservations; ++t) {
    double whole = 0;
    const double a = std::modf(t * 0.6180339887498949, &whole), b = std::modf(t * 0.7548776662466927, &whole);
    d.x(t, 0) = 10 * a;
    d.x(t, 1) = 5 * a + 3 * b;
  }
  const Eigen::MatrixXd centred = d.x.rowwise() - d.x.colwise().mean();
  d.bandwidth = std::pow(kKernelObservations, -1.0 / 3) * (centred.transpose() * centred) / (kKernelObservations - 1);
  for (int j = 0; j < 2; ++j) {
    d.lower[j] = d.x.col(j).minCoeff();
    d.upper[j] = d.x.col(j).maxCoeff();
  }
  return d;
}

// The loops KernelDensity2At replaced, kept here to time it against.
double InverseMatrixDensity(const Eigen::MatrixXd& data, const double* u, const Eigen::Matrix2d& h) {
  const double det = h(0, 0) * h(1, 1) - h(1, 0) * h(0, 1);
  const double i11 = h(1, 1) / det, i22 = h(0, 0) / det, i12 = -h(0, 1) / det, i21 = -h(1, 0) / det;
  const double scale = 8 * std::atan(1.0) * std::sqrt(det);
  double sum = 0;
  for (Eigen::Index t = 0; t < data.rows(); ++t) {
    const double z1 = u[0] - data(t, 0), z2 = u[1] - data(t, 1);
    sum += std::exp(-0.5 * (z1 * i11 * z1 + z1 * i12 * z2 + z2 * i21 * z1 + z2 * i22 * z2)) / scale;
  }
  return sum / static_cast<double>(data.rows());
}

double DividingCorrelationDensity(const Eigen::MatrixXd& data, const double* u, const Eigen::Matrix2d& h) {
  const double s1 = std::sqrt(h(0, 0)), s2 = std::sqrt(h(1, 1));
  const double rho = 0.5 * (h(0, 1) + h(1, 0)) / s1 / s2, oneMinus = 1 - rho * rho;
  const double scale = 8 * std::atan(1.0) * s1 * s2 * std::sqrt(oneMinus);
  double sum = 0;
  for (Eigen::Index t = 0; t < data.rows(); ++t) {
    const double z1 = (u[0] - data(t, 0)) / s1, z2 = (u[1] - data(t, 1)) / s2;
    sum += std::exp(-0.5 * (z1 * z1 - 2 * rho * z1 * z2 + z2 * z2) / oneMinus) / scale;
  }
  return sum / static_cast<double>(data.rows());
}

// Arg 0: KernelDensity2At; 1: the inverse matrix's products; 2: the
// correlation form with its divisions.
void BM_KernelDensitySurface(benchmark::State& state) {
  const SurfaceBenchData d = SurfaceData();
  constexpr int kSide = 29;
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < kSide; ++j) {
        const double u[2] = {d.lower[0] + i * (d.upper[0] - d.lower[0]) / (kSide - 1),
                             d.lower[1] + j * (d.upper[1] - d.lower[1]) / (kSide - 1)};
        if (state.range(0) == 0) {
          total += tav::KernelDensity2At(d.x, u, d.bandwidth).value;
        } else if (state.range(0) == 1) {
          total += InverseMatrixDensity(d.x, u, d.bandwidth);
        } else {
          total += DividingCorrelationDensity(d.x, u, d.bandwidth);
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_KernelDensitySurface)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
