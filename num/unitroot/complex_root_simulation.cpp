/*
 * Simulates sums of unit root components over a pool of workers and turns their statistics into
 * quantile columns. SimulateComplexRootStatistics makes one job of each pair of block and column;
 * a job seeds its own generator, builds its series, scores them with ComputeComplexRootStatistic
 * and writes to slots that no other job touches. ComplexRootQuantileColumn then takes one column
 * of those draws, drops the replications marked as failed and reads off the ranks.
 */
#include "num/unitroot/complex_root_simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "num/core/block_pool.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "num/unitroot/complex_unit_root.h"

namespace tav {
namespace {

constexpr int kComplexRootBlock = 1000;

}  // namespace

std::vector<double> ComplexRootNullFrequencies(int m) {
  std::vector<double> xi;
  for (int j = 1; j <= m; ++j) xi.push_back(std::numbers::pi * (2.0 * j - 1) / (2.0 * m));
  return xi;
}

std::vector<std::vector<float>> SimulateComplexRootStatistics(const ComplexRootSimulationSettings& settings,
                                                              int workers) {
  const int R = std::max(settings.replications, 0);
  const int n = std::max(settings.sampleSize, 0);
  const int columns = std::clamp(settings.cycles, 0, kMaxComplexRootCycles);
  // Rounded up, so 2500 replications make 3 blocks, the last one of 500.
  const int blocks = (R + kComplexRootBlock - 1) / kComplexRootBlock;
  std::vector<std::vector<float>> draws(static_cast<size_t>(columns), std::vector<float>(static_cast<size_t>(R)));
  BlockPool pool(std::max(workers, 1));
  pool.Run(blocks * columns, [&](int job, int) {
    const int b = job / columns;
    const int m = job % columns + 1;
    // The stride is the constant 20, not columns: with columns = 5, job 10 (block 2, m = 1) still
    // takes seed + 40.
    SeededUniform uniform(settings.seed + static_cast<uint32_t>(kMaxComplexRootCycles * b + m - 1));
    PolarNormal normal;
    const std::vector<double> xi = ComplexRootNullFrequencies(m);
    std::vector<double> periods(xi.size());
    for (size_t j = 0; j < xi.size(); ++j) periods[j] = 2 * std::numbers::pi / xi[j];
    std::vector<double> y(static_cast<size_t>(n));
    const int end = std::min(R, (b + 1) * kComplexRootBlock);
    for (int r = b * kComplexRootBlock; r < end; ++r) {
      // One normal stream serves the whole block, each component taking n draws before the next
      // starts, so reordering these loops changes the results.
      std::fill(y.begin(), y.end(), 0.0);
      for (double f : xi) {
        const double c = 2 * std::cos(f);
        double before = 0;  // x(t - 2)
        double last = 0;    // x(t - 1)
        for (double& v : y) {
          const double x = c * last - before + normal(uniform);
          before = last;
          last = x;
          v += x;
        }
      }
      const ComplexRootStatistic s = ComputeComplexRootStatistic(y, periods);
      // NaN keeps a failed replication's place, so row r stays replication r in every column.
      draws[static_cast<size_t>(m - 1)][static_cast<size_t>(r)] =
          s.status == NumericStatus::Success ? s.statistic : std::nanf("");
    }
  });
  return draws;
}

std::vector<float> ComplexRootQuantileColumn(std::vector<float> draws) {
  // NaN has to go before the sort, whose ordering it would break.
  std::erase_if(draws, [](float v) { return std::isnan(v); });
  std::sort(draws.begin(), draws.end());
  std::vector<float> column(kComplexRootTableRecords);
  const auto R = static_cast<long long>(draws.size());
  if (R == 0) return column;
  for (long long i = 1; i <= kComplexRootTableRecords; ++i) {
    // This is ceil(i R / 10000): with 2500 draws, records 1 to 4 take rank 1 and record 5 takes
    // rank 2.
    const long long rank = std::max(1LL, (i * R + kComplexRootTableRecords - 1) / kComplexRootTableRecords);
    column[static_cast<size_t>(i - 1)] = draws[static_cast<size_t>(rank - 1)];
  }
  return column;
}

}  // namespace tav
