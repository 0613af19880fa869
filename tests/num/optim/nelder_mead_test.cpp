// The Nelder-Mead engine: the order of its evaluations traced by hand on
// small one-parameter problems (start simplex, reflection, expansion,
// contraction, shrink, the ties), its stopping rules and outcomes, and its
// convergence on a curved valley.
#include "num/optim/nelder_mead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;

// Uniform numbers from a list, in order.
UniformSource Draws(std::vector<float> u) {
  return [u = std::move(u), at = size_t{0}]() mutable {
    EXPECT_LT(at, u.size()) << "more draws than the trace expects";
    return at < u.size() ? u[at++] : 0.5f;
  };
}

SimplexInputs OneParameter(double start, double lower, double upper, double r, double m) {
  SimplexInputs in;
  in.start = {start};
  in.lower = {lower};
  in.upper = {upper};
  in.rules = {r, m};
  return in;
}

struct TraceCase {
  const char* what;
  std::map<double, double> values;  // the objective at the points the trace visits
  std::vector<float> draws;
  double m;
  std::vector<double> visited;  // the points in order of evaluation
  double best;
  double bestValue;
  IterationEnding stop = IterationEnding::IterationLimit;
};

// The start simplex of one parameter from 0 within [-10, 10]: the upper
// trial point 0 + u1 (10 - 0), the lower one 0 - u2 (0 + 10); then the
// iterations as the rules prescribe, until the count passes m.
TEST(NelderMead, FollowsTheRulesStepByStep) {
  const std::vector<TraceCase> cases = {
      {"contraction after a bad reflection, then again",
       {{0, 9}, {5, 4}, {-5, 64}, {10, 49}, {2.5, 0.25}, {3.75, 0.5625}},
       {0.5f, 0.5f},
       2,
       {0, 5, -5, 10, 2.5, 0, 3.75},
       2.5,
       0.25},
      {"expansion better than the best vertex is taken, though worse than the reflection",
       {{0, 5}, {1, 1}, {-5, 10}, {2, 0.5}, {3, 0.8}},
       {0.1f, 0.5f},
       1,
       {0, 1, -5, 2, 3},
       3,
       0.8},
      {"a reflection equal to the best value expands; the failed expansion keeps the reflection; "
       "equal best values report the first vertex",
       {{0, 5}, {1, 1}, {-5, 10}, {2, 1}, {3, 9}},
       {0.1f, 0.5f},
       1,
       {0, 1, -5, 2, 3},
       1,
       1,
       IterationEnding::Converged},
      {"a contraction equal to the worst value shrinks towards the best vertex",
       {{0, 5}, {1, 1}, {-5, 10}, {2, 7}, {0.5, 5}},
       {0.1f, 0.5f},
       1,
       {0, 1, -5, 2, 0.5, 0.5},
       1,
       1},
      {"equal trial points: the upper one is taken", {{0, 5}, {5, 3}, {-5, 3}}, {0.5f, 0.5f}, 0, {0, 5, -5}, 5, 3},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> visited;
    const SimplexObjective f = [&](std::span<const double> b) {
      visited.push_back(b[0]);
      for (const auto& [x, v] : c.values)
        if (std::fabs(x - b[0]) < 1e-6) return v;
      ADD_FAILURE() << "unexpected point " << b[0];
      return 1e9;
    };
    const SimplexResult r = MinimizeSimplex(f, OneParameter(0, -10, 10, 1e-9, c.m), Draws(c.draws));
    ASSERT_EQ(visited.size(), c.visited.size());
    // The draws are floats: 0.1f moves a point by 1.5e-8.
    for (size_t i = 0; i < visited.size(); ++i) EXPECT_CLOSE(visited[i], c.visited[i], Abs(1e-6)) << i;
    EXPECT_CLOSE(r.b[0], c.best, Abs(1e-6));
    EXPECT_EQ(r.f, c.bestValue);
    EXPECT_EQ(r.stop, c.stop);
    if (c.stop == IterationEnding::IterationLimit) {
      EXPECT_EQ(r.status, NumericStatus::NoConvergence);
      EXPECT_EQ(r.iterations, c.m + 1);
    } else {
      EXPECT_EQ(r.status, NumericStatus::Success);
    }
    EXPECT_EQ(r.evaluations, static_cast<int>(c.visited.size()));
  }
}

TEST(NelderMead, StartSimplexStaysWithinTheBoundsAlongEachCoordinate) {
  // A start value at its upper bound gives an upper trial point equal to it.
  std::vector<std::vector<double>> points;
  const SimplexObjective f = [&](std::span<const double> b) {
    points.emplace_back(b.begin(), b.end());
    return b[0] + 2 * b[1];
  };
  SimplexInputs in;
  in.start = {1, 0};
  in.lower = {-1, -4};
  in.upper = {1, 2};
  in.rules = {0.001, 0};
  const SimplexResult r = MinimizeSimplex(f, in, Draws({0.25f, 0.5f, 0.5f, 0.25f}));
  const std::vector<std::vector<double>> expected = {{1, 0}, {1, 0}, {0, 0}, {1, 1}, {1, -1}};
  EXPECT_EQ(points, expected);
  // The vertices: (0, 0) from the first coordinate, (1, -1) from the second.
  EXPECT_EQ(r.b, (std::vector<double>{1, -1}));
  EXPECT_EQ(r.stop, IterationEnding::IterationLimit);  // m = 0 stops before the first iteration
  EXPECT_EQ(r.iterations, 1);
}

TEST(NelderMead, OutcomesOfTheStoppingRulesAndFailures) {
  struct Case {
    const char* what;
    std::map<double, double> values;
    bool interrupt;
    IterationEnding stop;
    NumericStatus status;
    double f;
  };
  const std::vector<Case> cases = {
      // (10 - 9.995) / (10 + 1) < 0.001: converged before the first iteration.
      {"spread below r",
       {{0, 10}, {5, 9.995}, {-5, 10}},
       false,
       IterationEnding::Converged,
       NumericStatus::Success,
       9.995},
      {"every vertex rejected",
       {{0, 1e30}, {5, 1e30}, {-5, 1e30}},
       false,
       IterationEnding::EvaluationFailed,
       NumericStatus::NumericalIssue,
       1e30},
      {"NaN counts as rejected",
       {{0, NAN}, {5, NAN}, {-5, 2e30}},
       false,
       IterationEnding::EvaluationFailed,
       NumericStatus::NumericalIssue,
       1e30},
      {"a flat start simplex is no solution",
       {{0, 7}, {5, 7}, {-5, 7}},
       false,
       IterationEnding::Flat,
       NumericStatus::NumericalIssue,
       7},
      {"an interruption is no convergence",
       {{0, 10}, {5, 4}, {-5, 64}},
       true,
       IterationEnding::Interrupted,
       NumericStatus::NoConvergence,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SimplexObjective f = [&](std::span<const double> b) {
      const auto it = c.values.find(b[0]);
      if (it == c.values.end()) ADD_FAILURE() << "unexpected point " << b[0];
      return it == c.values.end() ? 0.0 : it->second;
    };
    SimplexCallbacks cb;
    cb.interrupted = [&] { return c.interrupt; };
    const SimplexResult r = MinimizeSimplex(f, OneParameter(0, -10, 10, 0.001, 10000), Draws({0.5f, 0.5f}), cb);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.f, c.f);
    EXPECT_EQ(r.iterations, 1);
  }
}

TEST(NelderMead, RefusesInputsOfWrongSizes) {
  SimplexInputs in = OneParameter(0, -1, 1, 0.001, 10);
  in.upper.clear();
  int calls = 0;
  const SimplexResult r = MinimizeSimplex([&](std::span<const double>) { return double(++calls); }, in, Draws({}));
  EXPECT_EQ(r.status, NumericStatus::InvalidInput);
  EXPECT_EQ(calls, 0);
}

TEST(NelderMead, ReportsProgressAndFindsTheMinimumOfACurvedValley) {
  // Rosenbrock's function, minimum 0 at (1, 1), with restarts from the
  // last solution until a run improves no more.
  const SimplexObjective rosenbrock = [](std::span<const double> b) {
    return 100 * std::pow(b[1] - b[0] * b[0], 2) + std::pow(1 - b[0], 2);
  };
  float state = 0.3f;
  const UniformSource uniform = [&] {
    state = std::fmod(state * 997.0f + 0.123f, 1.0f);
    return state;
  };
  SimplexInputs in;
  in.start = {-1.2, 1};
  in.lower = {-5, -5};
  in.upper = {5, 5};
  in.rules = {1e-12, 10000};
  double lastPercent = 0, lastIteration = 0;
  int iterationNotes = 0;
  SimplexCallbacks cb;
  cb.progress = [&](const SimplexProgress& p) {
    if (p.kind == SimplexProgress::Kind::StartSimplex) {
      EXPECT_GT(p.percent, lastPercent);
      lastPercent = p.percent;
    } else {
      EXPECT_EQ(p.iteration, lastIteration + 1);
      lastIteration = p.iteration;
      ++iterationNotes;
      EXPECT_EQ(p.bestPoint.size(), 2u);
    }
  };
  SimplexResult r = MinimizeSimplex(rosenbrock, in, uniform, cb);
  EXPECT_EQ(lastPercent, 100);
  EXPECT_EQ(iterationNotes, r.iterations);
  for (int run = 0; run < 20; ++run) {
    in.start = r.b;
    const SimplexResult next = MinimizeSimplex(rosenbrock, in, uniform);
    EXPECT_LE(next.f, r.f);  // a run never ends above its start point
    r = next;
  }
  EXPECT_EQ(r.status, NumericStatus::Success);
  EXPECT_CLOSE(r.b[0], 1, Abs(1e-6));
  EXPECT_CLOSE(r.b[1], 1, Abs(1e-6));
}

TEST(NelderMead, TriangularFractionOfTheStartValues) {
  EXPECT_EQ(TriangularFraction(0.5f), 0.5);
  EXPECT_CLOSE(TriangularFraction(0.02f), 0.1, Abs(1e-7));
  EXPECT_CLOSE(TriangularFraction(0.98f), 0.9, Abs(1e-7));
  EXPECT_EQ(TriangularFraction(0.0f), 0.0);
  // Within the bounds -1 and 1: u = 0.5 gives 0, u = 0.02 gives -0.8.
  EXPECT_CLOSE(-1 + 2 * TriangularFraction(0.02f), -0.8, Abs(1e-7));
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// Extended Rosenbrock in four dimensions, minimum 0 at (1, 1, 1, 1): one run
// with a loose rule stops in the curved valley far from the minimum.
double Rosenbrock4(std::span<const double> b) {
  double s = 0;
  for (size_t i = 0; i + 1 < b.size(); ++i) s += 100 * std::pow(b[i + 1] - b[i] * b[i], 2) + std::pow(1 - b[i], 2);
  return s;
}

// The sequence's own runs and restarts, which these tests follow run by
// run: without the refinement of its end, its best point is a run's.
SimplexSequenceOptions RunsOnly(uint32_t seed, int maxRestarts) {
  SimplexSequenceOptions o{seed, maxRestarts};
  o.refine = false;
  return o;
}

SimplexInputs Valley(double r, double m) {
  SimplexInputs in;
  in.start = {-1.2, 1, -1.2, 1};
  in.lower = {-5, -5, -5, -5};
  in.upper = {5, 5, 5, 5};
  in.rules = {r, m};
  return in;
}

// The sequence ends as converged only after a run that lowered the
// objective by less than the rule; every run before it was restarted
// because it lowered it by more, and the minimum is reached.
TEST(SimplexSequence, RestartsUntilARestartConfirmsTheMinimum) {
  for (const double r : {1e-3, 1e-12}) {
    SCOPED_TRACE(r);
    std::vector<SimplexResult> runs;
    SimplexSequenceCallbacks cb;
    cb.runFinished = [&](const SimplexResult& run) { runs.push_back(run); };
    const SimplexSequenceResult s = MinimizeSimplexSequence(Rosenbrock4, Valley(r, 10000), RunsOnly(12345u, 50), cb);
    ASSERT_EQ(s.ending, IterationEnding::Converged);
    ASSERT_EQ(static_cast<int>(runs.size()), s.runs);
    ASSERT_GE(s.runs, 2) << "the first run from far away is never its own confirmation";
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].stop, IterationEnding::Converged);
      const bool small = SimplexThresholdReached(runs[i].startValue, runs[i].f, r);
      EXPECT_EQ(small, i + 1 == runs.size()) << "run " << i;
    }
    EXPECT_EQ(s.best.f, runs.back().f);
    EXPECT_EQ(s.seed, 12345u);
    if (r == 1e-12) {
      for (double v : s.best.b) EXPECT_CLOSE(v, 1, Abs(1e-5));
    }
  }
}

// Whatever ends a sequence early is named, and is never convergence.
TEST(SimplexSequence, EndingsOtherThanConvergence) {
  struct Case {
    const char* what;
    SimplexObjective f;
    SimplexInputs in;
    int maxRestarts;
    bool interrupt;
    IterationEnding ending;
    int runs;
  };
  SimplexInputs wrongSizes = Valley(1e-3, 100);
  wrongSizes.lower.pop_back();
  const std::vector<Case> cases = {
      {"the restarts' cap reached while still improving", Rosenbrock4, Valley(1e-12, 10000), 0, false,
       IterationEnding::StillImproving, 1},
      {"the iteration limit", Rosenbrock4, Valley(1e-12, 5), 20, false, IterationEnding::IterationLimit, 1},
      {"a flat objective", [](std::span<const double>) { return 3.0; }, Valley(1e-3, 100), 20, false,
       IterationEnding::Flat, 1},
      {"nowhere evaluable", [](std::span<const double>) { return 1e31; }, Valley(1e-3, 100), 20, false,
       IterationEnding::EvaluationFailed, 1},
      {"an interruption", Rosenbrock4, Valley(1e-12, 10000), 20, true, IterationEnding::Interrupted, 1},
      {"bad sizes", Rosenbrock4, wrongSizes, 20, false, IterationEnding::InvalidInput, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimplexSequenceCallbacks cb;
    cb.interrupted = [&] { return c.interrupt; };
    const SimplexSequenceResult s = MinimizeSimplexSequence(c.f, c.in, RunsOnly(7u, c.maxRestarts), cb);
    EXPECT_EQ(s.ending, c.ending);
    EXPECT_FALSE(s.converged());
    EXPECT_EQ(s.runs, c.runs);
  }
}

// A run that met the rule, then an interruption between runs: not confirmed,
// so interrupted; a run that confirmed the minimum stays converged.
TEST(SimplexSequence, InterruptionBetweenRunsLeavesAnUnconfirmedRunUnconverged) {
  int finished = 0;
  SimplexSequenceCallbacks cb;
  cb.runFinished = [&](const SimplexResult&) { ++finished; };
  cb.interrupted = [&] { return finished >= 1; };
  const SimplexSequenceResult first = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-6, 10000), RunsOnly(3u, 20), cb);
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(first.lastStop, IterationEnding::Converged);
  EXPECT_EQ(first.ending, IterationEnding::Interrupted);

  // From the minimum itself the first run confirms it.
  SimplexInputs atMinimum = Valley(1e-6, 10000);
  atMinimum.start = {1, 1, 1, 1};
  finished = 0;
  const SimplexSequenceResult there = MinimizeSimplexSequence(Rosenbrock4, atMinimum, RunsOnly(3u, 20), cb);
  EXPECT_EQ(there.runs, 1);
  EXPECT_EQ(there.ending, IterationEnding::Converged);
}

// The same seed repeats the runs bit for bit; another seed takes another road.
// The user's restarts go on past the confirmation and count to no cap.
TEST(SimplexSequence, SeedRepeatsTheRunsAndTheUsersRestartsGoOn) {
  const SimplexSequenceResult a = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-8, 10000), RunsOnly(99u, 20));
  const SimplexSequenceResult b = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-8, 10000), RunsOnly(99u, 20));
  const SimplexSequenceResult c = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-8, 10000), RunsOnly(100u, 20));
  EXPECT_EQ(a.best.b, b.best.b);
  EXPECT_EQ(a.best.f, b.best.f);
  EXPECT_EQ(a.runs, b.runs);
  EXPECT_EQ(a.evaluations, b.evaluations);
  EXPECT_NE(a.best.b, c.best.b);

  int forced = 0;
  SimplexSequenceCallbacks cb;
  cb.keepRestarting = [&] { return ++forced <= 6; };
  const SimplexSequenceResult user = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 10000), RunsOnly(5u, 0), cb);
  EXPECT_GE(user.runs, 7);
}

// The restart policy cuts one and the same sequence of runs: the cap, a
// switch turned off after some runs and the user's own restarts end it
// after a prefix of the runs the uncapped sequence makes, still improving
// where no restart confirmed the last run.
TEST(SimplexSequence, RestartPoliciesEndTheSameRunsEarlier) {
  std::vector<double> uncappedF;
  SimplexSequenceCallbacks record;
  record.runFinished = [&](const SimplexResult& run) { uncappedF.push_back(run.f); };
  const SimplexSequenceResult uncapped =
      MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 10000), RunsOnly(12345u, 50), record);
  ASSERT_EQ(uncapped.ending, IterationEnding::Converged);
  const int n = uncapped.runs;
  ASSERT_GE(n, 3) << "the policies below need runs to cut";
  struct Policy {
    const char* what;
    int maxRestarts;
    int switchOffAfter;  // runs after which mayRestart turns false; 0: no switch
    int userRestarts;    // restarts keepRestarting forces; 0: none
    int runs;
    IterationEnding ending;
  };
  const Policy policies[] = {
      {"one run", 0, 0, 0, 1, IterationEnding::StillImproving},
      {"a cap one short of the confirmation", n - 2, 0, 0, n - 1, IterationEnding::StillImproving},
      {"a cap that lets the restarts confirm", n - 1, 0, 0, n, IterationEnding::Converged},
      {"the switch turned off after two runs", 50, 2, 0, 2, IterationEnding::StillImproving},
      {"the switch left on", 50, 1000, 0, n, IterationEnding::Converged},
      {"the user's restarts without a cap", 0, 0, n - 1, n, IterationEnding::Converged},
  };
  for (const Policy& p : policies) {
    SCOPED_TRACE(p.what);
    int finished = 0, forced = 0;
    SimplexSequenceCallbacks cb;
    cb.runFinished = [&](const SimplexResult&) { ++finished; };
    if (p.switchOffAfter > 0) cb.mayRestart = [&] { return finished < p.switchOffAfter; };
    if (p.userRestarts > 0) cb.keepRestarting = [&] { return ++forced <= p.userRestarts; };
    const SimplexSequenceResult s =
        MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 10000), RunsOnly(12345u, p.maxRestarts), cb);
    EXPECT_EQ(s.runs, p.runs);
    EXPECT_EQ(s.ending, p.ending);
    EXPECT_EQ(s.converged(), p.ending == IterationEnding::Converged);
    EXPECT_EQ(s.best.f, uncappedF[static_cast<size_t>(p.runs - 1)]);
  }
}

// A fixed fall in place of the relative rule cuts the same runs where the
// first run's fall from its start drops to it; a first fall counted from a
// value above the start (a start the user edited) makes even a run that
// starts at the minimum restart once to confirm it.
TEST(SimplexSequence, AFixedFallConfirmsTheMinimumAfterTheSameRuns) {
  std::vector<double> falls, values;
  SimplexSequenceCallbacks record;
  record.runFinished = [&](const SimplexResult& run) {
    falls.push_back(run.startValue - run.f);
    values.push_back(run.f);
  };
  const SimplexSequenceResult relative =
      MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 10000), RunsOnly(12345u, 50), record);
  ASSERT_GE(relative.runs, 3);
  for (const double fall : {falls[1], falls.back()}) {
    SCOPED_TRACE(fall);
    const auto firstAtMost = std::find_if(falls.begin(), falls.end(), [&](double f) { return f <= fall; });
    SimplexSequenceOptions fixed = RunsOnly(12345u, 200);
    fixed.confirmingFall = fall;
    std::vector<double> runs;
    SimplexSequenceCallbacks cb;
    cb.runFinished = [&](const SimplexResult& run) { runs.push_back(run.f); };
    const SimplexSequenceResult s = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 10000), fixed, cb);
    EXPECT_EQ(s.ending, IterationEnding::Converged);
    EXPECT_EQ(s.runs, firstAtMost - falls.begin() + 1);
    EXPECT_EQ(runs, std::vector<double>(values.begin(), values.begin() + static_cast<long>(runs.size())));
  }

  SimplexInputs atMinimum = Valley(1e-6, 10000);
  atMinimum.start = {1, 1, 1, 1};
  SimplexSequenceOptions edited = RunsOnly(3u, 20);
  edited.confirmingFall = 1e-10;
  EXPECT_EQ(MinimizeSimplexSequence(Rosenbrock4, atMinimum, edited).runs, 1);
  edited.firstFallFrom = 1e30;
  const SimplexSequenceResult confirmed = MinimizeSimplexSequence(Rosenbrock4, atMinimum, edited);
  EXPECT_EQ(confirmed.runs, 2);
  EXPECT_EQ(confirmed.ending, IterationEnding::Converged);
}

// With start values reused, a run's start point is evaluated once (for
// runStarted and the run alike) and a restart's not at all: the same runs,
// 2 runs - 1 evaluations fewer (runs - 1 without runStarted).
// Fresh sequences after a converged one: each is the sequence a caller
// would start from the best point with the same seed, taken while it gains
// more than the stated amount; the box the start simplices draw in moves
// with the start when the caller says so.
TEST(SimplexSequence, FreshSequencesGoOnWhileTheyGainAndDrawInTheirOwnBox) {
  constexpr double kLoose = 5e-2;
  const auto boxAround = [](std::span<const double> from) {
    SimplexInputs in = Valley(kLoose, 10000);
    in.start.assign(from.begin(), from.end());
    for (size_t j = 0; j < from.size(); ++j) {
      in.lower[j] = from[j] - 0.5;
      in.upper[j] = from[j] + 0.5;
    }
    return in;
  };
  for (const bool moving : {false, true}) {
    SCOPED_TRACE(moving);
    const double gain = 1e-12;
    SimplexSequenceOptions options = RunsOnly(21u, 20);
    options.freshSequences = 100;
    options.freshSequenceGain = gain;
    if (moving) options.freshSequenceInputs = boxAround;
    const SimplexSequenceResult fresh = MinimizeSimplexSequence(Rosenbrock4, Valley(kLoose, 10000), options);

    SimplexSequenceResult chain = MinimizeSimplexSequence(Rosenbrock4, Valley(kLoose, 10000), RunsOnly(21u, 20));
    ASSERT_EQ(chain.ending, IterationEnding::Converged);
    int runs = chain.runs, sequences = 0;
    for (int i = 0; i < 100; ++i) {
      SimplexInputs in = moving ? boxAround(chain.best.b) : Valley(kLoose, 10000);
      in.start = chain.best.b;
      const SimplexSequenceResult next = MinimizeSimplexSequence(Rosenbrock4, in, RunsOnly(21u, 20));
      runs += next.runs;
      ++sequences;
      const bool gained = chain.best.f - next.best.f > gain;
      if (next.best.f <= chain.best.f) chain = next;
      if (!gained) break;
    }
    EXPECT_GE(sequences, 2) << "a fresh sequence gains on this valley";
    EXPECT_EQ(fresh.best.b, chain.best.b);
    EXPECT_EQ(fresh.best.f, chain.best.f);
    EXPECT_EQ(fresh.ending, chain.ending);
    EXPECT_EQ(fresh.runs, runs);
  }

  // An interruption once the first sequence has converged starts no fresh
  // one, and a sequence that did not converge is followed by none.
  SimplexSequenceOptions options = RunsOnly(21u, 20);
  options.freshSequences = 100;
  const SimplexSequenceResult plain = MinimizeSimplexSequence(Rosenbrock4, Valley(kLoose, 10000), RunsOnly(21u, 20));
  int runs = 0;
  SimplexSequenceCallbacks cb;
  cb.runFinished = [&](const SimplexResult&) { ++runs; };
  cb.interrupted = [&] { return runs >= plain.runs; };
  const SimplexSequenceResult stopped = MinimizeSimplexSequence(Rosenbrock4, Valley(kLoose, 10000), options, cb);
  EXPECT_EQ(stopped.runs, plain.runs);
  EXPECT_EQ(stopped.best.b, plain.best.b);
  EXPECT_EQ(stopped.ending, IterationEnding::Converged);
  const SimplexSequenceResult capped = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 30), options);
  const SimplexSequenceResult alone = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-3, 30), RunsOnly(21u, 20));
  ASSERT_NE(alone.ending, IterationEnding::Converged);
  EXPECT_EQ(capped.runs, alone.runs);
  EXPECT_EQ(capped.best.b, alone.best.b);
}

TEST(SimplexSequence, ReusedStartValuesGiveTheSameRunsWithoutRepeatedPoints) {
  for (bool withRunStarted : {true, false}) {
    std::vector<std::vector<double>> started;
    SimplexSequenceCallbacks cb;
    if (withRunStarted)
      cb.runStarted = [&](double, std::span<const double> b) { started.emplace_back(b.begin(), b.end()); };
    const SimplexSequenceResult plain = MinimizeSimplexSequence(Rosenbrock4, Valley(1e-8, 10000), RunsOnly(7u, 20), cb);
    std::vector<std::vector<double>> points;
    const SimplexObjective counted = [&](std::span<const double> b) {
      points.emplace_back(b.begin(), b.end());
      return Rosenbrock4(b);
    };
    SimplexSequenceOptions reuse = RunsOnly(7u, 20);
    reuse.reuseStartValues = true;
    const SimplexSequenceResult reused = MinimizeSimplexSequence(counted, Valley(1e-8, 10000), reuse, cb);
    ASSERT_GE(plain.runs, 2);
    EXPECT_EQ(reused.runs, plain.runs);
    EXPECT_EQ(reused.best.b, plain.best.b);
    EXPECT_EQ(reused.best.f, plain.best.f);
    EXPECT_EQ(reused.ending, plain.ending);
    const long saved = withRunStarted ? 2 * plain.runs - 1 : plain.runs - 1;
    EXPECT_EQ(reused.evaluations, plain.evaluations - saved) << withRunStarted;
    EXPECT_EQ(static_cast<long>(points.size()), reused.evaluations);
    // The start point of every restart is the best vertex of the run before.
    if (withRunStarted) {
      ASSERT_EQ(started.size(), static_cast<size_t>(2 * plain.runs));
      for (size_t run = 1; run < static_cast<size_t>(plain.runs); ++run)
        EXPECT_EQ(started[static_cast<size_t>(plain.runs) + run], started[run]);
    }
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The deterministic start simplex: the axis search tries +-0.01, takes the
// lower side (+ on a tie), doubles the step while the value falls, and
// draws no uniform numbers.
TEST(NelderMeadCoordinateStart, AxisSearchVisitsTheDoublingPointsAndNeedsNoDraws) {
  std::vector<double> visited;
  // Minimum at 0.05 on axis 0: the search goes +0.01, +0.03, +0.07 (worse) and stops at 0.03.
  const SimplexObjective f = [&](std::span<const double> x) {
    visited.push_back(x[0]);
    return (x[0] - 0.05) * (x[0] - 0.05);
  };
  SimplexInputs in = OneParameter(0.0, -10, 10, 0.5, 0);  // m = 0: the start simplex, then the limit
  in.startSimplex = SimplexStart::CoordinateLineSearch;
  in.lineSearchStep = 0.01;
  const UniformSource none = [] {
    ADD_FAILURE() << "the axis search drew a uniform number";
    return 0.5f;
  };
  const SimplexResult r = MinimizeSimplex(f, in, none);
  ASSERT_GE(visited.size(), 5u);
  const std::vector<double> expected = {0.0, 0.01, -0.01, 0.03, 0.07};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(visited[i], expected[i], 1e-15) << i;
  EXPECT_NEAR(r.b[0], 0.03, 1e-15);

  // A tie of the first two points goes to the + side; both rejected: the vertex keeps the rejection.
  visited.clear();
  const SimplexObjective flatAround = [&](std::span<const double> x) {
    visited.push_back(x[0]);
    return std::fabs(x[0]) < 0.005 ? 1.0 : 1e30;
  };
  const SimplexResult rr = MinimizeSimplex(flatAround, in, none);
  ASSERT_GE(visited.size(), 3u);
  EXPECT_NEAR(visited[1], 0.01, 1e-15);
  EXPECT_EQ(rr.b[0], 0.0);  // the start vertex stays the best
}

TEST(NelderMeadCoordinateStart, ReachesTheMinimumOfACurvedValley) {
  const SimplexObjective rosenbrock = [](std::span<const double> x) {
    return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
  };
  SimplexInputs in;
  in.start = {-1.2, 1.0};
  in.lower = {-5, -5};
  in.upper = {5, 5};
  in.rules = {1e-14, 10000};
  in.startSimplex = SimplexStart::CoordinateLineSearch;
  in.lineSearchStep = 0.01;
  const SimplexSequenceResult r = MinimizeSimplexSequence(rosenbrock, in, {});
  EXPECT_TRUE(r.converged());
  EXPECT_NEAR(r.best.b[0], 1.0, 1e-5);
  EXPECT_NEAR(r.best.b[1], 1.0, 1e-5);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// An estimate lies on a bound when the objective at the bound is not above
// its value there by as much as the spread rule tells apart, whatever the
// width of the interval: the cases of the alpha parameters between 1E-10
// and 100 (an estimate of 5.2E-07 far above 1E-10), of a bound at 0 with
// the other far away, and of bounds the objective refuses itself.
TEST(SimplexBounds, AnEstimateIsOnABoundOnlyToTheSimplexsResolution) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double minimum, width;  // of the objective 100 + ((x - minimum) / width)^2
    double b, lower, upper;
    BoundSide side;
  };
  for (const Case& c : std::vector<Case>{
           {5.2e-7, 1e-7, 5.2e-7, 1e-10, 100, BoundSide::Interior},
           {0, 1e-7, 1.000001e-10, 1e-10, 100, BoundSide::Lower},  // the minimum beyond the bound
           {1.0001e-10, 1e-14, 1.0001e-10, 1e-10, 100, BoundSide::Interior},
           {200, 10, 99.99999, 1e-10, 100, BoundSide::Upper},
           {99.99, 1e-3, 99.99, 1e-10, 100, BoundSide::Interior},
           {-5.2e-7, 1e-7, -5.2e-7, -100, -1e-10, BoundSide::Interior},
           {0, 1e-7, -1.000001e-10, -100, -1e-10, BoundSide::Upper},
           {-200, 10, -99.99999, -100, 100, BoundSide::Lower},
           {1.8, 0.1, 1.8, 0, 100, BoundSide::Interior},
           {1.8, 0.1, 1.8, 0, 1e4, BoundSide::Interior},
           {1.8, 0.1, 1.8, 0, 1e6, BoundSide::Interior},
           {1.8, 0.1, 1e-17, 0, 1e6, BoundSide::Lower},  // within rounding of the bound
           {1.8, 0.1, 0, 0, 1e6, BoundSide::Lower},
           {1.8, 0.1, -1, 0, 1e6, BoundSide::Lower},  // beyond it
           {1e-7, 1, 1e-7, 0, 10, BoundSide::Lower},  // a minimum the rule cannot tell from the bound
           {1.8, 0.1, 1.8, -kInf, kInf, BoundSide::Interior},
       }) {
    SCOPED_TRACE(testing::Message() << c.b << " in [" << c.lower << ", " << c.upper << "]");
    const SimplexObjective f = [&](std::span<const double> x) {
      const double z = (x[0] - c.minimum) / c.width;
      return 100 + z * z;
    };
    const std::vector<double> b = {c.b}, lower = {c.lower}, upper = {c.upper};
    EXPECT_EQ(SimplexBoundSides(f, b, f(b), lower, upper, 1e-12)[0], c.side);
  }
  // A bound the objective refuses itself (a logarithm at 0): halfway to it
  // decides, and an objective that refuses every point towards the bound
  // leaves the estimate on it.
  const SimplexObjective logarithm = [](std::span<const double> x) {
    return x[0] > 0 ? x[0] - std::log(x[0]) : 1e30;  // its minimum at 1
  };
  const SimplexObjective falling = [](std::span<const double> x) { return x[0] > 0 ? x[0] : 1e30; };
  const std::vector<double> lower = {0}, upper = {10};
  for (const auto& [b, side] :
       std::vector<std::pair<double, BoundSide>>{{1.0, BoundSide::Interior}, {10, BoundSide::Upper}}) {
    const std::vector<double> x = {b};
    EXPECT_EQ(SimplexBoundSides(logarithm, x, logarithm(x), lower, upper, 1e-12)[0], side) << b;
  }
  const std::vector<double> tiny = {1e-9};
  EXPECT_EQ(SimplexBoundSides(falling, tiny, 1e-9, lower, upper, 1e-12)[0], BoundSide::Lower);
  const SimplexObjective wall = [](std::span<const double> x) { return x[0] >= 1 ? x[0] * x[0] : 1e30; };
  const std::vector<double> one = {1.0};
  EXPECT_EQ(SimplexBoundSides(wall, one, 1.0, lower, upper, 1e-12)[0], BoundSide::Lower);
}

// The simplex itself ends where the rule puts it: a sequence running into
// the bound 0 of [0, 1e6] ends on it, one whose minimum lies at 1.8 inside.
TEST(SimplexBounds, ASequenceEndsOnTheBoundItRunsInto) {
  for (const double minimum : {-1.0, 1.8}) {
    const SimplexObjective f = [&](std::span<const double> x) {
      if (x[0] < 0 || x[0] > 1e6 || x[1] < -10 || x[1] > 10) return 1e30;
      return 3 + (x[0] - minimum) * (x[0] - minimum) + (x[1] - 2) * (x[1] - 2) + 0.5 * x[0] * x[1];
    };
    SimplexInputs in;
    in.start = {5000, 0};
    in.lower = {0, -10};
    in.upper = {1e6, 10};
    SimplexSequenceOptions options;
    options.seed = 3;
    const SimplexSequenceResult r = MinimizeSimplexSequence(f, in, options);
    ASSERT_TRUE(r.converged()) << minimum;
    EXPECT_EQ(SimplexBoundSides(f, r.best.b, r.best.f, in.lower, in.upper, in.rules.r),
              (std::vector<BoundSide>{minimum < 0 ? BoundSide::Lower : BoundSide::Interior, BoundSide::Interior}))
        << minimum << " " << r.best.b[0];
  }
}

}  // namespace
}  // namespace tav
