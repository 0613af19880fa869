// The estimation form's simplex runs on a worker thread: the same runs as in
// one thread from the same seed, the automatic restart from the last run's
// best vertex, the interrupt, and a restart clicked the moment runs end.
#include "regression/nonlinear/simplex_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tav {
namespace {

ModelStepSource S(std::vector<int> args, std::string text) { return {std::move(args), std::move(text), "", 0}; }

// y = b2 * exp(b1 * x) on a few points, as the estimation form would run it.
SimplexRunRequest ExponentialFit(uint32_t seed = 2024) {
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
  request.seed = seed;
  return request;
}

struct Collected {
  std::mutex mutex;
  std::condition_variable changed;  // after every posted event
  std::vector<SimplexResult> runs;
  std::vector<double> iterations;  // the counters of the progress notes
  int starts = 0;
  bool finished = false;
  SimplexSequenceResult sequence;
};

SimplexRunnerEvents Collect(Collected& c) {
  SimplexRunnerEvents e;
  e.post = [&c](std::function<void()> f) {
    {
      std::lock_guard lock(c.mutex);
      f();
    }
    c.changed.notify_all();
  };
  e.runStarted = [&c](double, const std::vector<double>&) { ++c.starts; };
  e.progress = [&c](const SimplexNote& n) {
    if (n.kind == SimplexProgress::Kind::Iteration) c.iterations.push_back(n.iteration);
  };
  e.runFinished = [&c](const SimplexResult& r) { c.runs.push_back(r); };
  e.finished = [&c](const SimplexSequenceResult& r) {
    c.finished = true;
    c.sequence = r;
  };
  return e;
}

// Until the runner is free and the end of its runs has been posted.
void WaitFor(SimplexRunner& runner, Collected& c) {
  const auto ended = [&] {
    std::lock_guard lock(c.mutex);
    return c.finished;
  };
  {
    std::unique_lock lock(c.mutex);
    c.changed.wait_for(lock, std::chrono::seconds(10), [&] { return c.finished; });
  }
  // The end is posted before the worker is through; it is free soon after.
  for (int i = 0; i < 2000 && runner.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(runner.Running());
  ASSERT_TRUE(ended());
}

TEST(SimplexRunner, ThreadedRunsEqualTheRunsOfOneThread) {
  // The restarts of one seed's sequence (a start's further seeds begin
  // again at the start values).
  SimplexRunRequest request = ExponentialFit();
  request.seeds = 1;
  Collected direct;
  const SimplexSequenceResult inThread = RunSimplexSequence(
      request, Collect(direct), [] { return false; }, [] { return false; });
  EXPECT_EQ(inThread.ending, IterationEnding::Converged);
  ASSERT_GE(direct.runs.size(), 2u) << "a restart confirms the first run";
  EXPECT_FALSE(direct.finished) << "the caller posts the end";
  // Each restart begins at the best vertex of the run before.
  for (size_t i = 1; i < direct.runs.size(); ++i) EXPECT_LE(direct.runs[i].f, direct.runs[i - 1].f);

  Collected threaded;
  SimplexRunner runner;
  runner.SetAutoRestart(false);
  ASSERT_TRUE(runner.Start(request, Collect(threaded)));
  WaitFor(runner, threaded);
  std::lock_guard lock(threaded.mutex);
  ASSERT_TRUE(threaded.finished);
  ASSERT_EQ(threaded.runs.size(), direct.runs.size());
  EXPECT_EQ(threaded.starts, static_cast<int>(direct.runs.size()));
  // The same vertices, bit for bit, and the same counts.
  for (size_t i = 0; i < direct.runs.size(); ++i) {
    EXPECT_EQ(threaded.runs[i].b, direct.runs[i].b);
    EXPECT_EQ(threaded.runs[i].f, direct.runs[i].f);
    EXPECT_EQ(threaded.runs[i].iterations, direct.runs[i].iterations);
  }
  EXPECT_EQ(threaded.sequence.ending, IterationEnding::Converged);
  EXPECT_EQ(threaded.sequence.seed, 2024u);
  EXPECT_EQ(threaded.sequence.best.b, inThread.best.b);
  ASSERT_FALSE(threaded.iterations.empty());
  EXPECT_EQ(threaded.iterations.front(), 1);
}

// y = b1 + b2 X(2): where X(2) is 0 at every observation, b2 does not move
// the fitted values, the runs meet the spread rule along b1 alone, and
// Continue would refuse the estimates as singular; the sequence says so
// instead of converging. With X(2) moving, the same runs converge.
TEST(SimplexRunner, ConvergenceWhereADerivativeVanishesEndsSingular) {
  struct Case {
    double slope;  // X(2) = slope * t
    IterationEnding ending;
  };
  for (const Case c : {Case{0.0, IterationEnding::SingularMatrix}, Case{1.0, IterationEnding::Converged}}) {
    SCOPED_TRACE(c.slope);
    SimplexRunRequest request;
    PreparedModelProgram p =
        PrepareModelProgram(std::vector<ModelStepSource>{S({1, 2}, "Linear combination"), S({3}, "Model")}, 2);
    ASSERT_EQ(p.status, NumericStatus::Success);
    request.objective.program = p.program;
    request.objective.data.resize(6, 3);
    for (int t = 0; t < 6; ++t) request.objective.data.row(t) << 2.0 + 0.3 * t + 0.05 * (t % 2), 1, c.slope * t;
    request.objective.lower = {-10, -10};
    request.objective.upper = {10, 10};
    request.objective.mode = ObjectiveMode::SumOfSquares;
    request.start = {1, 1};
    request.seed = 7;
    const auto never = [] { return false; };
    const SimplexSequenceResult r = RunSimplexSequence(request, {}, never, never);
    EXPECT_EQ(r.ending, c.ending);
    EXPECT_EQ(DerivativesSingularAt(request.objective, r.best.b), c.ending == IterationEnding::SingularMatrix);
    // The likelihood's value is judged the same way; the moments by their own matrix.
    request.objective.mode = ObjectiveMode::Moments;
    EXPECT_FALSE(DerivativesSingularAt(request.objective, r.best.b));
  }
}

// The window clicks "Restart iteration" the moment it is shown the end of
// the runs, again and again: the runner is free every time.
TEST(SimplexRunner, RestartAtTheMomentTheRunsEndIsNeverRefused) {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;  // the window's thread's events
  SimplexRunner runner;
  int ends = 0, refused = 0;
  constexpr int kCycles = 150;
  SimplexRunnerEvents events;
  events.post = [&](std::function<void()> f) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(f));
    wake.notify_one();
  };
  std::function<void(const SimplexSequenceResult&)> restart = [&](const SimplexSequenceResult&) {
    if (++ends >= kCycles) return;
    SimplexRunRequest request = ExponentialFit(static_cast<uint32_t>(ends));
    request.rules = {1e-3, 10000};
    if (!runner.Start(std::move(request), events)) ++refused;
  };
  events.finished = [&](const SimplexSequenceResult& r) { restart(r); };
  SimplexRunRequest first = ExponentialFit();
  first.rules = {1e-3, 10000};
  ASSERT_TRUE(runner.Start(std::move(first), events));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ends < kCycles && refused == 0 && std::chrono::steady_clock::now() < deadline) {
    std::function<void()> f;
    {
      std::unique_lock lock(mutex);
      wake.wait_for(lock, std::chrono::milliseconds(20), [&] { return !queue.empty(); });
      if (queue.empty()) continue;
      f = std::move(queue.front());
      queue.pop_front();
    }
    f();
  }
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(ends, kCycles);
}

TEST(SimplexRunner, AutoRestartRunsUntilInterrupted) {
  Collected c;
  SimplexRunner runner;
  runner.SetAutoRestart(true);
  SimplexRunRequest request = ExponentialFit();
  // r = 0: not even a simplex collapsed onto one point (a spread of exactly
  // 0) meets the rule, so only the interrupt ends the runs.
  request.rules = {0.0, 1e12};
  ASSERT_TRUE(runner.Start(std::move(request), Collect(c)));
  EXPECT_FALSE(runner.Start(ExponentialFit(), Collect(c)));  // one start at a time
  {
    std::unique_lock lock(c.mutex);  // under way: its first progress note is in
    ASSERT_TRUE(c.changed.wait_for(lock, std::chrono::seconds(10), [&] { return !c.iterations.empty(); }));
  }
  runner.SetAutoRestart(false);
  runner.SetInterrupt(true);
  WaitFor(runner, c);
  std::lock_guard lock(c.mutex);
  ASSERT_FALSE(c.runs.empty());
  EXPECT_TRUE(c.finished);
  const SimplexResult& last = c.runs.back();
  EXPECT_EQ(last.stop, IterationEnding::Interrupted);
  EXPECT_EQ(last.status, NumericStatus::NoConvergence);
  EXPECT_LT(last.iterations, 1e12);
  EXPECT_EQ(c.sequence.ending, IterationEnding::Interrupted);
}

TEST(SimplexRunner, StopEndsARunningWorker) {
  Collected c;
  SimplexRunner runner;
  SimplexRunRequest request = ExponentialFit();
  request.rules = {0.0, 1e12};  // never converges: only Stop ends the runs
  runner.SetAutoRestart(true);
  ASSERT_TRUE(runner.Start(std::move(request), Collect(c)));
  runner.Stop();
  EXPECT_FALSE(runner.Running());
  // The next start runs to convergence: the interrupt of the last runs is cleared.
  EXPECT_TRUE(runner.Interrupted());
  runner.SetAutoRestart(false);
  {
    std::lock_guard lock(c.mutex);
    c.finished = false;
  }
  ASSERT_TRUE(runner.Start(ExponentialFit(), Collect(c)));
  WaitFor(runner, c);
  std::lock_guard lock(c.mutex);
  EXPECT_EQ(c.runs.back().stop, IterationEnding::Converged);
  EXPECT_EQ(c.sequence.ending, IterationEnding::Converged);
}

}  // namespace
}  // namespace tav
