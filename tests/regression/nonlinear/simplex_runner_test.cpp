// The estimation form's simplex runs on a worker thread: the same runs as in
// one thread from the same generator state, the automatic restart from the
// last run's best vertex, and the interrupt.
#include "regression/nonlinear/simplex_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "num/random/uniform_random.h"

namespace tav {
namespace {

ModelStepSource S(std::vector<int> args, std::string text) { return {std::move(args), std::move(text), "", 0}; }

// y = b2 * exp(b1 * x) on a few points, as the estimation form would run it.
SimplexRunRequest ExponentialFit(RandomState& random) {
  SimplexRunRequest request;
  PreparedModelProgram p =
      PrepareModelProgram(std::vector<ModelStepSource>{S({2}, "Linear combination"), S({3}, "EXP(z)"),
                                                       S({4}, "Linear combination"), S({5}, "Model")},
                          2);
  EXPECT_EQ(p.status, NumericStatus::Success);
  request.objective.program = p.program;
  request.objective.data.resize(6, 3);
  for (int t = 0; t < 6; ++t)
    request.objective.data.row(t) << 2.0 * std::exp(0.3 * t) + 0.01 * ((t % 2) ? 1 : -1), 1, t;
  request.objective.lower = {-5, -5};
  request.objective.upper = {5, 5};
  request.objective.mode = ObjectiveMode::SumOfSquares;
  request.start = {0.1, 1};
  request.rules = {1e-6, 10000};
  request.uniform = [&random] { return UniformRandom(random, 0); };
  return request;
}

RandomState FixedState() {
  RandomState s;
  s.clock = [] { return 12345.5f; };
  return s;
}

struct Collected {
  std::mutex mutex;
  std::vector<SimplexResult> runs;
  std::vector<double> iterations;  // the counters of the progress notes
  int starts = 0;
  bool finished = false;
};

SimplexRunnerEvents Collect(Collected& c) {
  SimplexRunnerEvents e;
  e.post = [&c](std::function<void()> f) {
    std::lock_guard lock(c.mutex);
    f();
  };
  e.runStarted = [&c](double, const std::vector<double>&) { ++c.starts; };
  e.progress = [&c](const SimplexNote& n) {
    if (n.kind == SimplexProgress::Kind::Iteration) c.iterations.push_back(n.iteration);
  };
  e.runFinished = [&c](const SimplexResult& r) { c.runs.push_back(r); };
  e.finished = [&c] { c.finished = true; };
  return e;
}

void WaitFor(SimplexRunner& runner) {
  for (int i = 0; i < 2000 && runner.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(runner.Running());
}

TEST(SimplexRunner, ThreadedRunsEqualTheRunsOfOneThread) {
  RandomState inThread = FixedState();
  Collected direct;
  int restarts = 2;
  RunSimplexSequence(
      ExponentialFit(inThread), Collect(direct), [&] { return restarts-- > 0; }, [] { return false; });
  ASSERT_EQ(direct.runs.size(), 3u);
  // Each restart begins at the best vertex of the run before.
  EXPECT_LE(direct.runs[2].f, direct.runs[0].f);

  RandomState onWorker = FixedState();
  Collected threaded;
  SimplexRunner runner;
  runner.SetAutoRestart(false);
  ASSERT_TRUE(runner.Start(ExponentialFit(onWorker), Collect(threaded)));
  WaitFor(runner);
  std::lock_guard lock(threaded.mutex);
  ASSERT_EQ(threaded.runs.size(), 1u);
  EXPECT_TRUE(threaded.finished);
  EXPECT_EQ(threaded.starts, 1);
  // The same vertices, bit for bit, and the same count.
  EXPECT_EQ(threaded.runs[0].b, direct.runs[0].b);
  EXPECT_EQ(threaded.runs[0].f, direct.runs[0].f);
  EXPECT_EQ(threaded.runs[0].iterations, direct.runs[0].iterations);
  EXPECT_EQ(threaded.runs[0].status, NumericStatus::Success);
  ASSERT_FALSE(threaded.iterations.empty());
  EXPECT_EQ(threaded.iterations.front(), 1);
}

TEST(SimplexRunner, AutoRestartRunsUntilInterrupted) {
  RandomState random = FixedState();
  Collected c;
  SimplexRunner runner;
  runner.SetAutoRestart(true);
  SimplexRunRequest request = ExponentialFit(random);
  request.rules = {1e-300, 30000};  // never converges: only the interrupt ends the runs
  ASSERT_TRUE(runner.Start(std::move(request), Collect(c)));
  EXPECT_FALSE(runner.Start(ExponentialFit(random), Collect(c)));  // one start at a time
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  runner.SetAutoRestart(false);
  runner.SetInterrupt(true);
  WaitFor(runner);
  std::lock_guard lock(c.mutex);
  ASSERT_FALSE(c.runs.empty());
  EXPECT_TRUE(c.finished);
  const SimplexResult& last = c.runs.back();
  EXPECT_EQ(last.stop, SimplexStop::Interrupted);
  EXPECT_EQ(last.status, NumericStatus::NoConvergence);
  EXPECT_LT(last.iterations, 30000);
}

TEST(SimplexRunner, StopEndsARunningWorker) {
  RandomState random = FixedState();
  Collected c;
  SimplexRunner runner;
  SimplexRunRequest request = ExponentialFit(random);
  request.rules = {1e-300, 30000};
  runner.SetAutoRestart(true);
  ASSERT_TRUE(runner.Start(std::move(request), Collect(c)));
  runner.Stop();
  EXPECT_FALSE(runner.Running());
  // The next start runs to convergence: the interrupt of the last runs is cleared.
  EXPECT_TRUE(runner.Interrupted());
  runner.SetAutoRestart(false);
  RandomState again = FixedState();
  ASSERT_TRUE(runner.Start(ExponentialFit(again), Collect(c)));
  WaitFor(runner);
  std::lock_guard lock(c.mutex);
  EXPECT_EQ(c.runs.back().stop, SimplexStop::Converged);
}

}  // namespace
}  // namespace tav
