// Times the SICM test of a logit model: the data's statistics and B
// bootstrap replications (draw, Newton re-estimation, draw, nc statistics)
// for n observations, two conditioning variables and a grid of nc values of
// c, the replications shared out over T threads (0: every core). Beside it,
// bench/sicm_numpy_timing.py times a vectorised numpy version of the same.
//   sicm_timing [n=1000] [B=500] [nc=10] [threads=0]
#include <Eigen/Core>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "num/core/block_pool.h"
#include "num/icm/sicm_test.h"
#include "num/random/uniform_random.h"

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int B = argc > 2 ? std::atoi(argv[2]) : 500;
  const int nc = argc > 3 ? std::atoi(argv[3]) : 10;
  const int threads = argc > 4 ? std::atoi(argv[4]) : 0;
  tav::ShuffledStream u(20261220);
  tav::SicmModel model;
  model.model = tav::DiscreteModel::Logit;
  model.X.resize(n, 3);
  for (int t = 0; t < n; ++t) model.X.row(t) << 2.0 * u() - 1, 3.0 * u(), 1.0;
  Eigen::VectorXd b0(3);
  b0 << 0.8, -0.5, 0.3;
  const Eigen::VectorXd y = tav::SimulateSicmY(model, b0, u).y;
  const Eigen::MatrixXd Z = tav::SicmConditioningVariables(model.X.leftCols(2)).Z;
  std::vector<double> grid;
  for (int i = 0; i < nc; ++i) grid.push_back(1 + 0.5 * i);

  const auto start = std::chrono::steady_clock::now();
  const tav::SicmBootstrap boot(model, y, Z, b0, grid, 7);
  const tav::SicmBootstrap::Actual actual = boot.ComputeActual();
  std::vector<tav::SicmReplication> out(static_cast<std::size_t>(B) + 1);
  std::vector<std::atomic<int>> state(static_cast<std::size_t>(B) + 1);
  tav::BlockPool pool(threads > 0 ? threads : tav::BlockPool::DefaultWorkers(256));
  boot.Run(B, &pool, nullptr, out, state);
  const tav::SicmTally t = tav::TallySicm(actual.S, out, state);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("n=%d B=%d nc=%d threads=%d: %.3f s (%d replications, p(max) = %.3f)\n", n, B, nc, pool.Workers(),
              seconds, t.finished, t.PValue(nc));
  return 0;
}
