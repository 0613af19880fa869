/*
 * Simulated p-values start from a least squares fit of the AR null model, whose coefficients,
 * sigma and absolute residuals drive the path generator. SimulatePValues splits the replications
 * into blocks for a pool of workers; a replication draws a path, runs the caller's statistics on
 * it and compares the values with the actual ones. A worker has its own path and value buffers and
 * a block has its own counts, so the replication loop needs no lock. The totals are added once the
 * pool has finished. The model's q must match the series passed in, because its first q + 1 values
 * are the starting values.
 */
#include "num/unitroot/null_simulation.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>

#include "num/core/block_pool.h"
#include "num/linalg/matrix_inversion.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "num/unitroot/adf.h"

namespace tav {
namespace {

// The path is built recursively in place, so t must ascend: a step reads levels written by the
// steps before it. With q = 2 the first step is t = 4, and its second lag reads z[1] - z[0], the
// oldest difference there is.
template <class Normal>
void SimulatePath(std::vector<double>& z, const ArNullModel& model, SimulatedErrors errors, Normal& normal) {
  const int n = static_cast<int>(z.size());
  const int q = model.q;
  const double drift = model.drift ? model.b[q] : 0.0;
  for (int t = q + 2; t <= n; ++t) {
    const double scale = errors == SimulatedErrors::Normal ? model.sigma : model.absResiduals[t - 1];
    double h = normal() * scale + drift;
    for (int j = 1; j <= q; ++j) h += model.b[j - 1] * (z[t - j - 1] - z[t - j - 2]);
    z[t - 1] = z[t - 2] + h;
  }
}

// Replications a block of the pool: enough to spread well over the workers,
// few enough that a cancel is seen soon.
constexpr int kNullSimulationBlock = 64;

}  // namespace

std::optional<ArNullModel> FitArNullModel(const std::vector<double>& z, int q, bool drift, bool degreesOfFreedom) {
  const int n = static_cast<int>(z.size());
  // At least two residuals are required. With degreesOfFreedom there must also be more residuals
  // than coefficients, or sigma would divide by zero: q = 2 with a drift has 3 coefficients, so n
  // = 6 (3 residuals) is refused and n = 7 is accepted.
  if (q < 0 || n < q + 3 || (degreesOfFreedom && n - q - 1 <= q + (drift ? 1 : 0))) return std::nullopt;
  ArNullModel model;
  model.q = q;
  model.drift = drift;
  const int d = q + (drift ? 1 : 0);
  model.b.assign(d, 0.0);
  model.absResiduals.assign(n, 0.0);
  const int N = n - q - 1;
  Eigen::MatrixXd X(d, N);
  Eigen::VectorXd y(N);
  for (int t = q + 2; t <= n; ++t) {
    const int c = t - q - 2;
    for (int j = 1; j <= q; ++j) X(j - 1, c) = z[t - j - 1] - z[t - j - 2];
    if (drift) X(q, c) = 1;
    y(c) = z[t - 1] - z[t - 2];
  }
  Eigen::VectorXd u = y;
  if (d > 0) {
    // The divisor n stands in both moments and cancels in b; it need not equal the number of
    // residuals N.
    const std::optional<Eigen::MatrixXd> V = InvertPositiveDefinite(X * X.transpose() / n);
    if (!V) return std::nullopt;
    const Eigen::VectorXd b = *V * (X * y / n);
    u -= X.transpose() * b;
    for (int j = 0; j < d; ++j) model.b[j] = b(j);
  }
  for (int t = q + 2; t <= n; ++t) model.absResiduals[t - 1] = std::fabs(u(t - q - 2));
  model.sigma = std::sqrt(u.squaredNorm() / (degreesOfFreedom ? N - d : N));
  return model;
}

std::optional<double> AdfTStatistic(const std::vector<double>& z, int type, int p) {
  if (type < 1 || type > 3 || p < 0) return std::nullopt;
  const AdfRegression r = AdfTestRegression(z, type, p);
  // A t-value that is not finite becomes nothing, so the simulation counts it as failed.
  if (r.failure != AdfFailure::None || !std::isfinite(r.tValue())) return std::nullopt;
  return r.tValue();
}

SeriesStatistics OneStatistic(SeriesStatistic statistic) {
  return [statistic = std::move(statistic)](const std::vector<double>& z, std::vector<std::optional<double>>& values) {
    values[0] = statistic(z);
  };
}

void SimulateArSeries(std::vector<double>& z, const ArNullModel& model, SimulatedErrors errors,
                      const std::function<double()>& normal) {
  SimulatePath(z, model, errors, normal);
}

PValueSimulationResult SimulatePValues(const PValueSimulation& run, const std::atomic<bool>* cancel,
                                       std::atomic<long>* done, LiveCounts* live) {
  const size_t statistics = run.actual.size();
  PValueSimulationResult result;
  result.counts.assign(statistics, {});
  if (run.replications <= 0 || statistics == 0 || !run.statistics) return result;
  // Rounded up: 130 replications make 3 blocks, the last with 2.
  const int blocks = (run.replications + kNullSimulationBlock - 1) / kNullSimulationBlock;
  // Each block's counts in its own place, added in block order afterwards.
  std::vector<std::vector<SimulatedCount>> blockCounts(blocks, std::vector<SimulatedCount>(statistics));
  std::vector<long> blockDone(blocks, 0);
  BlockPool pool(std::max(1, run.workers));
  // Paths start as copies of the actual series. Since SimulatePath leaves z(1..q+1) alone, a
  // worker can reuse its copy for the next replication.
  std::vector<std::vector<double>> paths(pool.Workers(), run.series);
  std::vector<std::vector<std::optional<double>>> values(pool.Workers(),
                                                         std::vector<std::optional<double>>(statistics));
  // run.statistics is called from several workers at once, so it must not change shared state
  // without its own synchronization.
  pool.Run(blocks, [&](int block, int worker) {
    std::vector<double>& z = paths[worker];
    std::vector<std::optional<double>>& value = values[worker];
    const int first = block * kNullSimulationBlock;
    const int last = std::min(run.replications, first + kNullSimulationBlock);
    for (int r = first; r < last; ++r) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return;
      // The seed depends on the replication number, not on block or worker, and a new PolarNormal
      // carries nothing over from the replication before.
      SeededUniform uniform(PieceSeed(run.seed, static_cast<uint32_t>(r)));
      PolarNormal polar;
      auto normal = [&] { return polar(uniform); };
      SimulatePath(z, run.model, run.errors, normal);
      // Without the reset, a statistic that leaves its entry unset would be counted with the
      // previous replication's value.
      for (auto& v : value) v.reset();
      run.statistics(z, value);
      for (size_t s = 0; s < statistics; ++s) {
        SimulatedCount& count = blockCounts[block][s];
        if (!value[s]) {
          ++count.failed;
          if (live) live->failed[s].fetch_add(1, std::memory_order_relaxed);
          continue;
        }
        ++count.valid;
        const bool below = *value[s] < run.actual[s] || (run.countTies && *value[s] == run.actual[s]);
        if (below) ++count.below;
        if (live) {
          if (below) live->below[s].fetch_add(1, std::memory_order_relaxed);
          live->valid[s].fetch_add(1, std::memory_order_relaxed);
        }
      }
      ++blockDone[block];
      if (done) done->fetch_add(1, std::memory_order_relaxed);
    }
  });
  for (int block = 0; block < blocks; ++block) {
    result.done += blockDone[block];
    for (size_t s = 0; s < statistics; ++s) {
      result.counts[s].below += blockCounts[block][s].below;
      result.counts[s].valid += blockCounts[block][s].valid;
      result.counts[s].failed += blockCounts[block][s].failed;
    }
  }
  // A cancel that arrives after the last replication has finished does not mark the run as
  // cancelled.
  result.cancelled = result.done < run.replications;
  return result;
}

}  // namespace tav
