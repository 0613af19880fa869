// Times the WSICM test of a GARCH(1,1) model with B bootstrap samples on a
// series of n observations: the prepared statistic with the samples shared
// out over T threads, beside the formula evaluated straight, pair by pair
// with 4 + Ln sines, on one thread. The straight evaluation of B + 1
// statistics takes long; it is timed on `direct` statistics and scaled.
//   wsicm_timing [n=2000] [B=500] [threads=4] [direct=5]
#include <Eigen/Core>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "num/core/block_pool.h"
#include "num/icm/wsicm_bootstrap.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

Eigen::VectorXd Garch(int n, uint32_t seed) {
  tav::ShuffledStream u(seed);
  tav::PolarNormal z;
  Eigen::VectorXd y(n);
  double v = .5, e2 = .5;
  for (int t = 0; t < n; ++t) {
    v = .1 + .15 * e2 + .7 * v;
    y(t) = .05 + std::sqrt(v) * z(u);
    e2 = (y(t) - .05) * (y(t) - .05);
  }
  return y;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int samples = argc > 2 ? std::atoi(argv[2]) : 500;
  const int threads = argc > 3 ? std::atoi(argv[3]) : 4;
  const int direct = argc > 4 ? std::atoi(argv[4]) : 5;
  const Eigen::VectorXd y = Garch(n, 1);
  const tav::WsicmSettings settings{tav::WsicmMaximumLag(n, .5), .9, 5};

  auto start = std::chrono::steady_clock::now();
  tav::BlockPool pool(threads);
  tav::WsicmBootstrap test(y, {.05, .1, {.15}, {.7}}, settings, 2026);
  if (test.PrepareAndTest(&pool) != tav::NumericStatus::Success) return 1;
  const double prepared = Seconds(start);
  std::vector<double> w(static_cast<std::size_t>(samples) + 1, 0.0);
  std::vector<std::atomic<int>> state(w.size());
  test.Run(samples, &pool, nullptr, w, state);
  const double whole = Seconds(start);
  const tav::WsicmTally t = tav::TallyWsicm(test.W0(), w, state);
  std::printf("n = %d, Ln = %d, B = %d, threads = %d\n", n, settings.lags, samples, threads);
  std::printf("prepared: %.2f s in all (conditioning and W0 %.2f s), W0 = %.6f, p = %.5f, left out %d\n", whole,
              prepared, test.W0(), t.pValue(), t.leftOut);

  start = std::chrono::steady_clock::now();
  double last = 0;
  for (int k = 0; k < direct; ++k) last = tav::WsicmStatisticDirect(y, Garch(n, 10 + k), Garch(n, 100 + k), settings);
  const double each = Seconds(start) / std::max(direct, 1);
  std::printf("straight, one thread: %.3f s a statistic (on %d), %.1f s for B + 1 = %d statistics (last W %.6f)\n",
              each, direct, each * (samples + 1), samples + 1, last);
  return 0;
}
