// Times the WICM test of a time-series regression with B wild-bootstrap
// replicates beside the WSICM test of a GARCH(1,1) model with B bootstrap
// samples, both on n observations with Ln = round(n^0.5) and the same
// threads: the regression y(t) = 1 + .5 x(t) + u(t) with an AR(1) x, Z = (y, x).
//   icm_timing [n=2000] [B=500] [threads=every core]
#include <Eigen/Dense>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "num/core/block_pool.h"
#include "num/icm/icm_wild_bootstrap.h"
#include "num/icm/wsicm_bootstrap.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int samples = argc > 2 ? std::atoi(argv[2]) : 500;
  const int threads = argc > 3 ? std::atoi(argv[3]) : tav::BlockPool::DefaultWorkers(256);
  tav::ShuffledStream u(7);
  tav::PolarNormal z;
  Eigen::MatrixXd data(n, 2), g(n, 2);
  Eigen::VectorXd garch(n);
  double x = 0, v = .5, e2 = .5;
  for (int t = 0; t < n; ++t) {
    x = .6 * x + z(u);
    data(t, 0) = 1 + .5 * x + z(u);
    data(t, 1) = x;
    g.row(t) << 1, x;
    v = .1 + .15 * e2 + .7 * v;
    garch(t) = .05 + std::sqrt(v) * z(u);
    e2 = (garch(t) - .05) * (garch(t) - .05);
  }
  const Eigen::VectorXd b = g.colPivHouseholderQr().solve(data.col(0));
  tav::IcmSample sample;
  sample.residual = data.col(0) - g * b;
  sample.zhat = tav::BoundedConditioning(data, tav::IcmStandardisation::Recursive);
  sample.derivative = g;
  const int lags = tav::IcmLagCount(n, .5);

  tav::BlockPool pool(threads);
  auto start = std::chrono::steady_clock::now();
  const tav::IcmTest test = tav::ComputeIcmTest(sample, {5, lags, .9}, &pool);
  const double statistic = Seconds(start);
  const tav::IcmBootstrapRun run = tav::RunIcmBootstrap(sample, *test.kernel, test.statistic, 2026, samples, &pool);
  const double wicm = Seconds(start);
  std::printf("n = %d, Ln = %d, B = %d, threads = %d\n", n, lags, samples, threads);
  std::printf("WICM:  %.2f s in all (kernel and statistic %.2f s), T = %.4f, p = %.4f\n", wicm, statistic,
              test.statistic.ratio(), run.pValue());

  start = std::chrono::steady_clock::now();
  tav::WsicmBootstrap wsicm(garch, {.05, .1, {.15}, {.7}}, {lags, .9, 5}, 2026);
  if (wsicm.PrepareAndTest(&pool) != tav::NumericStatus::Success) return 1;
  std::vector<double> w(static_cast<std::size_t>(samples) + 1, 0.0);
  std::vector<std::atomic<int>> state(w.size());
  wsicm.Run(samples, &pool, nullptr, w, state);
  std::printf("WSICM: %.2f s in all, p = %.4f\n", Seconds(start), tav::TallyWsicm(wsicm.W0(), w, state).pValue());
  return 0;
}
