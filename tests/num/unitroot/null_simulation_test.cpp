// The simulated p-values: paths of the AR null model, counts that do not
// depend on the number of threads, failures counted apart, cancel, and the
// size of the ADF test under its own null.
#include "num/unitroot/null_simulation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "num/unitroot/autocorrelation_ratio_tests.h"

namespace tav {
namespace {

std::vector<double> RandomWalk(int n) {
  std::vector<double> z(n);
  double v = 0;
  for (int t = 0; t < n; ++t) {
    v += std::sin(1.7 * t) + 0.3 * std::cos(0.31 * t * t);
    z[t] = v;
  }
  return z;
}

TEST(SimulateArSeries, KeepsTheStartAndFollowsTheModel) {
  const std::vector<double> actual = RandomWalk(12);
  ArNullModel model;
  model.q = 2;
  model.drift = true;
  model.b = {0.5, -0.25, 0.1};
  model.sigma = 1;
  model.absResiduals.assign(12, 0.0);
  model.absResiduals[5] = 2.0;  // the only random step under wild bootstrapping
  std::vector<double> z = actual;
  int draws = 0;
  SimulateArSeries(z, model, SimulatedErrors::WildBootstrap, [&] {
    ++draws;
    return 1.5;
  });
  EXPECT_EQ(draws, 9);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(z[t], actual[t]);
  for (int t = 4; t <= 12; ++t) {
    const double step = 0.1 + 0.5 * (z[t - 2] - z[t - 3]) - 0.25 * (z[t - 3] - z[t - 4]) + (t == 6 ? 3.0 : 0.0);
    EXPECT_DOUBLE_EQ(z[t - 1], z[t - 2] + step) << t;
  }
}

PValueSimulation AdfRun(int n, int replications, double actual) {
  PValueSimulation run;
  run.series = RandomWalk(n);
  run.model.q = 0;
  run.model.sigma = 1;
  run.model.absResiduals.assign(n, 1.0);
  run.errors = SimulatedErrors::Normal;
  run.statistics = OneStatistic([](const std::vector<double>& z) { return AdfTStatistic(z, 2, 0); });
  run.actual = {actual};
  run.replications = replications;
  run.seed = 20261219;
  return run;
}

TEST(SimulatePValues, SameCountsOnAnyNumberOfThreadsAndTheNominalSize) {
  // The Dickey-Fuller 5% point of the test with a constant, n = 100.
  PValueSimulation run = AdfRun(100, 4000, -2.89);
  run.workers = 1;
  const PValueSimulationResult one = SimulatePValues(run);
  run.workers = 4;
  const PValueSimulationResult four = SimulatePValues(run);
  ASSERT_EQ(one.done, 4000);
  EXPECT_FALSE(one.cancelled);
  EXPECT_EQ(one.counts[0].below, four.counts[0].below);
  EXPECT_EQ(one.counts[0].valid, 4000);
  // Monte Carlo error about 0.0034.
  EXPECT_NEAR(one.counts[0].PValue(), 0.05, 0.012);
  run.seed += 1;
  EXPECT_NE(SimulatePValues(run).counts[0].below, one.counts[0].below);
}

TEST(SimulatePValues, FailedReplicationsAreCountedApartAndCancelStops) {
  PValueSimulation run = AdfRun(60, 500, 0.0);
  // The second fails on the paths that end above their start: about half
  // of them.
  run.statistics = [](const std::vector<double>& z, std::vector<std::optional<double>>& values) {
    values[0] = AdfTStatistic(z, 2, 0);
    if (z.back() <= z.front()) values[1] = BreitungStatistic(z, 2);
  };
  run.actual.push_back(1.0);
  run.workers = 3;
  LiveCounts live(2);
  const PValueSimulationResult r = SimulatePValues(run, nullptr, nullptr, &live);
  // What a display reads while the batch runs ends at the batch's counts.
  for (size_t s = 0; s < 2; ++s) {
    EXPECT_EQ(live.below[s].load(), r.counts[s].below);
    EXPECT_EQ(live.valid[s].load(), r.counts[s].valid);
    EXPECT_EQ(live.failed[s].load(), r.counts[s].failed);
  }
  EXPECT_EQ(r.counts[0].failed, 0);
  EXPECT_GT(r.counts[1].failed, 150);
  EXPECT_EQ(r.counts[1].failed + r.counts[1].valid, 500);
  // Every B(n)/n is below 1: the valid ones all count, the failed ones not.
  EXPECT_EQ(r.counts[1].below, r.counts[1].valid);

  std::atomic<bool> cancel{true};
  std::atomic<long> done{0};
  const PValueSimulationResult stopped = SimulatePValues(run, &cancel, &done);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.done, 0);
  EXPECT_EQ(done.load(), 0);
  EXPECT_EQ(stopped.counts[0].valid, 0);
}

TEST(FitArNullModel, WithoutTermsTheDifferencesAreTheResiduals) {
  const std::vector<double> z = RandomWalk(40);
  const std::optional<ArNullModel> m = FitArNullModel(z, 0, false);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->b.empty());
  double ss = 0;
  for (int t = 2; t <= 40; ++t) {
    const double d = z[t - 1] - z[t - 2];
    ss += d * d;
    EXPECT_DOUBLE_EQ(m->absResiduals[t - 1], std::fabs(d));
  }
  EXPECT_DOUBLE_EQ(m->sigma, std::sqrt(ss / 39));
  // Over the degrees of freedom: 39 residuals less 3 coefficients.
  const std::optional<ArNullModel> plain = FitArNullModel(z, 2, true);
  const std::optional<ArNullModel> corrected = FitArNullModel(z, 2, true, true);
  ASSERT_TRUE(plain && corrected);
  EXPECT_DOUBLE_EQ(corrected->sigma * corrected->sigma * 34, plain->sigma * plain->sigma * 37);
  EXPECT_EQ(corrected->b, plain->b);
  std::vector<double> line(40);
  for (int t = 0; t < 40; ++t) line[t] = 3 + 2.0 * t;
  EXPECT_FALSE(FitArNullModel(line, 1, true));
  EXPECT_FALSE(AdfTStatistic(std::vector<double>(40, 1.0), 2, 1));
}

}  // namespace
}  // namespace tav
