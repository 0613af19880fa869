// The estimation form's simplex runs off the window's thread: the same runs
// as in one thread from the same seed, every run's start and end shown in
// order and no note of a run after its end, the automatic restart from the
// last run's best vertex, the interrupt, a restart clicked the moment runs
// end, and a form that goes away while its runs go.
#include "regression/nonlinear/simplex_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/ui.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/model_steps.h"
#include "tests/support/tolerance.h"
#include "tests/support/window_app.h"

namespace tav {
namespace {

using test::S;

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

// What the window was shown, on its thread.
struct Shown {
  std::vector<SimplexResult> runs;
  int starts = 0;
  int lateNotes = 0;  // notes of a run whose end had been shown
  int notes = 0;
  bool finished = false;
  SimplexSequenceResult sequence;
};

SimplexRunView Show(Shown& c) {
  SimplexRunView v;
  v.runStarted = [&c](double, const std::vector<double>&) { ++c.starts; };
  v.progress = [&c](const SimplexNote& n) {
    ++c.notes;
    if (n.run < static_cast<int>(c.runs.size())) ++c.lateNotes;
  };
  v.runFinished = [&c](const SimplexResult& r) { c.runs.push_back(r); };
  v.finished = [&c](SimplexSequenceResult&& r) {
    c.finished = true;
    c.sequence = std::move(r);
  };
  return v;
}

class SimplexRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::EnsureWindowApp(); }
  void SetUp() override {
    form_ = std::make_unique<ui::Form>("SimplexRunsTest", ui::FormStyle::TopLevel);
    form_->move(0, 0, 3000, 1500);
    start_ = &form_->add(ui::Kind::CommandButton, "Command1", 120, 120, 1200, 360);
  }

  std::unique_ptr<ui::Form> form_;
  ui::Control* start_ = nullptr;
  SimplexRunSwitches switches_;
};

TEST_F(SimplexRuns, ThreadedRunsEqualTheRunsOfOneThread) {
  // The restarts of one seed's sequence (a start's further seeds begin
  // again at the start values).
  SimplexRunRequest request = ExponentialFit();
  request.seeds = 1;
  std::vector<SimplexResult> direct;
  SimplexSequenceEvents events;
  events.runFinished = [&](const SimplexResult& r) { direct.push_back(r); };
  const SimplexSequenceResult inThread = RunSimplexSequence(
      request, events, [] { return false; }, [] { return false; });
  EXPECT_EQ(inThread.ending, IterationEnding::Converged);
  ASSERT_GE(direct.size(), 2u) << "a restart confirms the first run";
  // Each restart begins at the best vertex of the run before.
  for (size_t i = 1; i < direct.size(); ++i) EXPECT_LE(direct[i].f, direct[i - 1].f);

  Shown threaded;
  SimplexWork work;
  ASSERT_TRUE(StartSimplexRuns(work, {start_}, request, switches_, Show(threaded)));
  EXPECT_FALSE(start_->enabled());
  ui::WaitUntil([&] { return threaded.finished; });
  EXPECT_TRUE(start_->enabled());
  ASSERT_EQ(threaded.runs.size(), direct.size());
  EXPECT_EQ(threaded.starts, static_cast<int>(direct.size()));
  // The same vertices, bit for bit, and the same counts.
  for (size_t i = 0; i < direct.size(); ++i) {
    EXPECT_EQ(threaded.runs[i].b, direct[i].b);
    EXPECT_EQ(threaded.runs[i].f, direct[i].f);
    EXPECT_EQ(threaded.runs[i].iterations, direct[i].iterations);
  }
  EXPECT_EQ(threaded.sequence.ending, IterationEnding::Converged);
  EXPECT_EQ(threaded.sequence.seed, 2024u);
  EXPECT_EQ(threaded.sequence.best.b, inThread.best.b);
  EXPECT_EQ(threaded.lateNotes, 0);
}

// y = b1 + b2 X(2): where X(2) is 0 at every observation, b2 does not move
// the fitted values, the runs meet the spread rule along b1 alone, and
// Continue would refuse the estimates as singular; the sequence says so
// instead of converging. With X(2) moving, the same runs converge.
TEST(SimplexSequence, ConvergenceWhereADerivativeVanishesEndsSingular) {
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

// CURVFIT's runs as the program makes them by default (the default rules,
// three seeds, the restarts) on the exponential regression y = b2 exp(b1 x)
// with one y ten times its value, b2 in [0, 10000]: every printed digit
// (six decimals) of both estimates is that of R's minimum
// (tests/reference/nonlinear/curvfit_exponential_outlier_optimum.R), within
// a tenth of a unit of the last. The spread rule alone left b2 at 3.937617
// against 3.937605.
TEST(SimplexSequence, TheDefaultRunsFixEveryPrintedDigitWithOneOutlyingY) {
  const Eigen::MatrixXd in = test::ReferenceColumns("curvfit_exponential_outlier_input.csv");
  const auto reference = test::ReferenceRows("curvfit_exponential_outlier_optimum.csv").at(0);
  SimplexRunRequest request;
  PreparedModelProgram p =
      PrepareModelProgram(std::vector<ModelStepSource>{S({1}, "Linear combination"), S({2}, "EXP(z)"),
                                                       S({3}, "Linear combination"), S({4}, "Model")},
                          1);
  ASSERT_EQ(p.status, NumericStatus::Success);
  request.objective.program = p.program;
  request.objective.data = in;  // Y, then x
  request.objective.lower = {-10, 0};
  request.objective.upper = {10, 10000};
  request.objective.mode = ObjectiveMode::SumOfSquares;
  request.start = {0.1, 1};
  request.seed = 2024;
  const auto never = [] { return false; };
  const SimplexSequenceResult r = RunSimplexSequence(request, {}, never, never);
  ASSERT_EQ(r.ending, IterationEnding::Converged);
  EXPECT_CLOSE(r.best.b[0], test::ReferenceNumber(reference.at(1)), test::Abs(1e-7));  // c
  EXPECT_CLOSE(r.best.b[1], test::ReferenceNumber(reference.at(0)), test::Abs(1e-7));  // a
}

// The window clicks "Restart iteration" the moment it is shown the end of
// the runs, again and again: the runs are free to start every time.
TEST_F(SimplexRuns, RestartAtTheMomentTheRunsEndIsNeverRefused) {
  SimplexWork work;
  int ends = 0, refused = 0;
  constexpr int kCycles = 40;
  std::function<void()> startOne = [&] {
    SimplexRunRequest request = ExponentialFit(static_cast<uint32_t>(ends + 1));
    request.rules = {1e-3, 10000};
    SimplexRunView view;
    view.finished = [&](SimplexSequenceResult&&) {
      if (++ends < kCycles) startOne();
    };
    if (!StartSimplexRuns(work, {start_}, std::move(request), switches_, std::move(view))) ++refused;
  };
  startOne();
  ui::WaitUntil([&] { return ends >= kCycles || refused > 0; });
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(ends, kCycles);
}

TEST_F(SimplexRuns, AutoRestartRunsUntilInterrupted) {
  Shown c;
  SimplexWork work;
  switches_.autoRestart.store(true);
  SimplexRunRequest request = ExponentialFit();
  // r = 0: not even a simplex collapsed onto one point (a spread of exactly
  // 0) meets the rule, so only the interrupt ends the runs.
  request.rules = {0.0, 1e12};
  SimplexRunView view = Show(c);
  // The user interrupts once the runs are under way: their first note is in.
  view.progress = [&](const SimplexNote&) {
    switches_.autoRestart.store(false);
    switches_.interrupt.store(true);
  };
  ASSERT_TRUE(StartSimplexRuns(work, {start_}, std::move(request), switches_, std::move(view)));
  EXPECT_FALSE(StartSimplexRuns(work, {start_}, ExponentialFit(), switches_, Show(c)));  // one start at a time
  ui::WaitUntil([&] { return c.finished; });
  ASSERT_FALSE(c.runs.empty());
  const SimplexResult& last = c.runs.back();
  EXPECT_EQ(last.stop, IterationEnding::Interrupted);
  EXPECT_EQ(last.status, NumericStatus::NoConvergence);
  EXPECT_LT(last.iterations, 1e12);
  EXPECT_EQ(c.sequence.ending, IterationEnding::Interrupted);
}

// A form that goes while its runs go (never converging, restarted without
// end) takes them with it; the interrupt left from them does not stop the
// next runs, which converge.
TEST_F(SimplexRuns, AFormThatGoesTakesItsRunsWithIt) {
  Shown gone;
  auto work = std::make_unique<SimplexWork>();
  SimplexRunRequest request = ExponentialFit();
  request.rules = {0.0, 1e12};
  switches_.autoRestart.store(true);
  ASSERT_TRUE(StartSimplexRuns(*work, {start_}, std::move(request), switches_, Show(gone)));
  work.reset();
  switches_.autoRestart.store(false);
  switches_.interrupt.store(true);
  Shown next;
  SimplexWork again;
  ASSERT_TRUE(StartSimplexRuns(again, {start_}, ExponentialFit(), switches_, Show(next)));
  ui::WaitUntil([&] { return next.finished; });
  EXPECT_FALSE(gone.finished);
  EXPECT_EQ(next.runs.back().stop, IterationEnding::Converged);
  EXPECT_EQ(next.sequence.ending, IterationEnding::Converged);
}

}  // namespace
}  // namespace tav
