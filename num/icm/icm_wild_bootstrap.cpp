/*
 * Draws the bootstrap distribution of a quadratic-form numerator and counts how often it exceeds
 * the observed one. RunIcmBootstrap cuts the replicates into blocks, run by the pool or in turn;
 * each block writes its own stretch of one shared array and sets its own done flag.
 * IcmBootstrapValues forms a block with matrix products, one column a replicate. Once the blocks
 * have ended, the run is cut to the unbroken row of done blocks from the first on.
 */
#include "num/icm/icm_wild_bootstrap.h"

#include <algorithm>
#include <cmath>

#include "num/core/block_pool.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {

double IcmBootstrapResidualScale(const IcmSample& sample) {
  const auto n = static_cast<double>(sample.n());
  const auto m = static_cast<double>(sample.derivative.cols());
  return n > m ? std::sqrt(n / (n - m)) : 1.0;
}

// The stream and the normal transform are created afresh on each call, so nothing carries over
// from one replicate to the next.
Eigen::VectorXd IcmBootstrapNormals(uint32_t seed, int b, int v) {
  ShuffledStream uniform(PieceSeed(seed, static_cast<uint32_t>(b)));
  PolarNormal normal;
  Eigen::VectorXd e(v);
  for (int t = 0; t < v; ++t) e(t) = normal(uniform);
  return e;
}

Eigen::VectorXd IcmBootstrapSigns(uint32_t seed, int b, int v) {
  ShuffledStream uniform(PieceSeed(seed, static_cast<uint32_t>(b)));
  Eigen::VectorXd e(v);
  for (int t = 0; t < v; ++t) e(t) = uniform() < .5f ? -1.0 : 1.0;
  return e;
}

Eigen::VectorXd IcmBootstrapMultipliers(IcmMultipliers multipliers, uint32_t seed, int b, int v) {
  switch (multipliers) {
    case IcmMultipliers::Signs:
      return IcmBootstrapSigns(seed, b, v);
    case IcmMultipliers::Mammen: {
      const double root5 = std::sqrt(5.0);
      // About -0.618 with probability 0.724 and 1.618 with 0.276: the mean is -0.447 + 0.447 = 0.
      const double low = (1 - root5) / 2, high = (1 + root5) / 2, pLow = (root5 + 1) / (2 * root5);
      ShuffledStream uniform(PieceSeed(seed, static_cast<uint32_t>(b)));
      Eigen::VectorXd e(v);
      for (int t = 0; t < v; ++t) e(t) = uniform() < pLow ? low : high;
      return e;
    }
    case IcmMultipliers::Normal:
      break;
  }
  return IcmBootstrapNormals(seed, b, v);
}

Eigen::VectorXd IcmBootstrapValues(const IcmSample& sample, const IcmKernel& kernel, const IcmStatistic& statistic,
                                   uint32_t seed, int first, int count, const IcmBootstrapChoice& choice) {
  const int v = kernel.Size();
  const double nu = v;
  // The residuals here and the derivatives below are both cut to their last v rows, so that their
  // rows stay matched.
  const Eigen::VectorXd u = (choice.scaleResiduals ? IcmBootstrapResidualScale(sample) : 1.0) * sample.residual.tail(v);
  const Eigen::MatrixXd g = sample.derivative.bottomRows(v);
  Eigen::MatrixXd ustar(v, count);
  for (int r = 0; r < count; ++r)
    ustar.col(r) = IcmBootstrapMultipliers(choice.multipliers, seed, first + r, v).cwiseProduct(u);
  const Eigen::MatrixXd kustar = kernel.Apply(ustar);
  const Eigen::MatrixXd bstar = g.transpose() * ustar / std::sqrt(nu);
  const Eigen::MatrixXd hstar = g.transpose() * kustar / (nu * std::sqrt(nu));
  const Eigen::MatrixXd aib = statistic.inverseA * bstar;
  const Eigen::MatrixXd mb = statistic.correction * bstar;
  Eigen::VectorXd values(count);
  for (int r = 0; r < count; ++r) {
    const double w = ustar.col(r).dot(kustar.col(r)) / nu;
    values(r) = w - 2 * hstar.col(r).dot(aib.col(r)) + bstar.col(r).dot(mb.col(r));
  }
  return values;
}

IcmBootstrapRun RunIcmBootstrap(const IcmSample& sample, const IcmKernel& kernel, const IcmStatistic& statistic,
                                uint32_t seed, int replicates, BlockPool* pool, const std::atomic<bool>* stop,
                                std::atomic<int>* replicatesDone, const IcmBootstrapChoice& choice) {
  IcmBootstrapRun run;
  // Unusable input returns zero replicates; pValue() is then 0, so finished must be read before
  // it.
  if (replicates < 1 || !kernel.Finished() || statistic.status != NumericStatus::Success) return run;
  // Rounded up: 100 replicates make 7 blocks, the last holding only 97..100.
  const int blocks = (replicates + kIcmBootstrapBlock - 1) / kIcmBootstrapBlock;
  std::vector<double> values(static_cast<std::size_t>(replicates));
  // One char a block rather than a std::vector of bool, whose packed bits would make writes by
  // neighbouring blocks a data race.
  std::vector<char> done(static_cast<std::size_t>(blocks), 0);
  auto one = [&](int block, int) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
    const int first = block * kIcmBootstrapBlock + 1;
    const int count = std::min(kIcmBootstrapBlock, replicates - first + 1);
    const Eigen::VectorXd got = IcmBootstrapValues(sample, kernel, statistic, seed, first, count, choice);
    std::copy(got.data(), got.data() + count, values.begin() + (first - 1));
    done[static_cast<std::size_t>(block)] = 1;
    if (replicatesDone != nullptr) replicatesDone->fetch_add(count, std::memory_order_relaxed);
  };
  if (pool != nullptr) {
    pool->Run(blocks, one);
  } else {
    for (int b = 0; b < blocks; ++b) one(b, 0);
  }
  // Flags 1, 1, 0, 1 give 2: the fourth block's values are dropped, though replicatesDone has
  // counted them.
  int finishedBlocks = 0;
  while (finishedBlocks < blocks && done[static_cast<std::size_t>(finishedBlocks)] != 0) ++finishedBlocks;
  run.stopped = finishedBlocks < blocks;
  run.finished = std::min(replicates, finishedBlocks * kIcmBootstrapBlock);
  values.resize(static_cast<std::size_t>(run.finished));
  for (double w : values)
    if (w > statistic.numerator) ++run.exceeding;
  run.values = std::move(values);
  return run;
}

double IcmBootstrapCriticalValue(std::vector<double> statistics, double q) {
  if (statistics.empty()) return 0;
  std::sort(statistics.begin(), statistics.end());
  const auto size = static_cast<double>(statistics.size());
  // With q = .95 and 500 statistics, position 475 is index 474; the clamp keeps a very small or
  // large q inside the array.
  const auto position = static_cast<long>(std::nearbyint(q * size));
  const long index = std::clamp(position, 1L, static_cast<long>(statistics.size())) - 1;
  return statistics[static_cast<std::size_t>(index)];
}

}  // namespace tav
