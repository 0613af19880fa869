// The bootstrap of the WSICM test: the same samples, statistics and
// p-value on one thread and on several, a stop that keeps what finished in
// order, and samples that are left out rather than ending the run.
#include "num/icm/wsicm_bootstrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "num/core/block_pool.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

Eigen::VectorXd GarchSeries(int n, uint32_t seed) {
  ShuffledStream u(seed);
  PolarNormal z;
  Eigen::VectorXd y(n);
  double v = .5, e2 = .5;
  for (int t = 0; t < n; ++t) {
    v = .1 + .2 * e2 + .6 * v;
    y(t) = .05 + std::sqrt(v) * z(u);
    e2 = (y(t) - .05) * (y(t) - .05);
  }
  return y;
}

struct Outcome {
  double w0;
  std::vector<double> w;
  std::vector<int> state;
};

Outcome RunTest(int workers, int samples, uint32_t seed) {
  WsicmBootstrap test(GarchSeries(120, 7), {.05, .1, {.2}, {.6}}, {11, .9, 5}, seed);
  BlockPool pool(workers);
  EXPECT_EQ(test.PrepareAndTest(&pool), NumericStatus::Success);
  std::vector<double> w(static_cast<std::size_t>(samples) + 1, 0.0);
  std::vector<std::atomic<int>> state(w.size());
  test.Run(samples, &pool, nullptr, w, state);
  // Left-out samples hold NaN; a sentinel lets the vectors be compared whole.
  for (double& x : w)
    if (std::isnan(x)) x = -1;
  Outcome o{test.W0(), w, {}};
  for (auto& s : state) o.state.push_back(s.load());
  return o;
}

TEST(WsicmBootstrap, SamplesAreFixedByTheirNumberWhateverTheThreads) {
  const Outcome one = RunTest(1, 24, 99), four = RunTest(4, 24, 99);
  EXPECT_EQ(one.w0, four.w0);
  EXPECT_EQ(one.w, four.w);
  EXPECT_EQ(one.state, four.state);
  EXPECT_GT(one.w0, 0);
  // Another seed draws other samples.
  EXPECT_NE(RunTest(2, 4, 100).w0, one.w0);
  // Sample d alone, on the calling thread, is the same as in the run.
  WsicmBootstrap test(GarchSeries(120, 7), {.05, .1, {.2}, {.6}}, {11, .9, 5}, 99);
  ASSERT_EQ(test.PrepareAndTest(), NumericStatus::Success);
  EXPECT_EQ(test.Sample(17), one.w[17]);
  EXPECT_TRUE(std::isnan(test.Sample(3)));
  EXPECT_EQ(one.state[3], static_cast<int>(WsicmSampleState::LeftOut));
}

TEST(WsicmBootstrap, TallyCountsTheFinishedSamplesInOrder) {
  const double w0 = 1.0;
  std::vector<double> w{0, 2, 0.5, 1.0, 3, 4};
  std::vector<std::atomic<int>> state(6);
  auto set = [&](std::vector<WsicmSampleState> s) {
    for (std::size_t d = 1; d < 6; ++d) state[d].store(static_cast<int>(s[d - 1]));
  };
  using S = WsicmSampleState;
  set({S::Done, S::Done, S::Done, S::Pending, S::Done});
  WsicmTally t = TallyWsicm(w0, w, state);
  // Sample 5 finished before 4: it waits; W(3) equal to W0 is no exceedance.
  EXPECT_EQ(t.finished, 3);
  EXPECT_EQ(t.exceeding, 1);
  EXPECT_DOUBLE_EQ(t.pValue(), 1.0 / 3);
  set({S::Done, S::LeftOut, S::Done, S::Done, S::Skipped});
  t = TallyWsicm(w0, w, state);
  EXPECT_EQ(t.finished, 4);
  EXPECT_EQ(t.used, 3);
  EXPECT_EQ(t.leftOut, 1);
  EXPECT_DOUBLE_EQ(t.pValue(), 2.0 / 3);
}

TEST(WsicmBootstrap, AStopSkipsTheSamplesNotYetStarted) {
  WsicmBootstrap test(GarchSeries(60, 3), {.05, .1, {.2}, {.6}}, {7, .9, 5}, 5);
  ASSERT_EQ(test.PrepareAndTest(), NumericStatus::Success);
  std::atomic<bool> stop{true};
  std::vector<double> w(9, 0.0);
  std::vector<std::atomic<int>> state(9);
  test.Run(8, nullptr, &stop, w, state);
  for (std::size_t d = 1; d < 9; ++d) EXPECT_EQ(state[d].load(), static_cast<int>(WsicmSampleState::Skipped));
  EXPECT_EQ(TallyWsicm(test.W0(), w, state).finished, 0);
}

TEST(WsicmBootstrap, RefusesModelsAndSeriesItCannotTest) {
  const Eigen::VectorXd y = GarchSeries(60, 3);
  EXPECT_EQ(WsicmBootstrap(y, {.05, .1, {.2}, {1.0}}, {7, .9, 5}, 1).status(), NumericStatus::InvalidInput);
  EXPECT_EQ(WsicmBootstrap(y, {.05, 0, {.2}, {.5}}, {7, .9, 5}, 1).status(), NumericStatus::InvalidInput);
  EXPECT_EQ(WsicmBootstrap(y.head(8), {.05, .1, {.2}, {.5}}, {7, .9, 5}, 1).status(), NumericStatus::InvalidInput);
  // A model whose steps take gamma past 1 has those samples left out, counted.
  WsicmBootstrap edge(y, {.05, .01, {.05}, {.985}}, {7, .9, 5}, 11);
  ASSERT_EQ(edge.PrepareAndTest(), NumericStatus::Success);
  std::vector<double> w(41, 0.0);
  std::vector<std::atomic<int>> state(41);
  edge.Run(40, nullptr, nullptr, w, state);
  const WsicmTally t = TallyWsicm(edge.W0(), w, state);
  EXPECT_EQ(t.finished, 40);
  EXPECT_EQ(t.used + t.leftOut, 40);
}

TEST(PolarNormal, EverySecondNumberIsTheStoredOneOfThePair) {
  int draws = 0;
  ShuffledStream source(42);
  auto uniform = [&] {
    ++draws;
    return source();
  };
  PolarNormal z;
  const double first = z(uniform);
  const int afterFirst = draws;
  const double second = z(uniform);
  EXPECT_EQ(draws, afterFirst);
  EXPECT_GE(afterFirst, 2);
  EXPECT_NE(first, second);
}

TEST(ShuffledStream, IsFixedByItsSeedAndStaysBelowOne) {
  ShuffledStream a(PieceSeed(7, 3)), b(PieceSeed(7, 3)), c(PieceSeed(7, 4));
  bool differs = false;
  for (int i = 0; i < 5000; ++i) {
    const float x = a();
    EXPECT_EQ(x, b());
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    differs = differs || x != c();
  }
  EXPECT_TRUE(differs);
  EXPECT_NE(PieceSeed(7, 3), PieceSeed(8, 3));
}

}  // namespace
}  // namespace tav
