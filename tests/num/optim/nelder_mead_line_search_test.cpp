// The coordinate line-search start simplex and the staged parameters of
// the simplex engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "num/optim/nelder_mead.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

SimplexInputs LineSearchInputs(std::vector<double> start, double r, double m) {
  SimplexInputs in;
  in.lower.assign(start.size(), -HUGE_VAL);
  in.upper.assign(start.size(), HUGE_VAL);
  in.start = std::move(start);
  in.rules = {r, m};
  in.startSimplex = SimplexStart::CoordinateLineSearch;
  return in;
}

const UniformSource kNoDraws = [] {
  ADD_FAILURE() << "the line-search start draws no random numbers";
  return 0.5f;
};

TEST(SimplexLineSearchStart, VisitsDoublingStepsAndStopsWhereTheValueRises) {
  // Along x the minimum is at 0.00035: from 0 the search visits h, 3h, 7h,
  // 15h, 31h, 63h with h = 1e-5 and stops at 31h (63h is worse).
  std::vector<std::vector<double>> visited;
  const SimplexObjective f = [&](std::span<const double> x) {
    visited.emplace_back(x.begin(), x.end());
    return (x[0] - 0.00035) * (x[0] - 0.00035) + x[1] * x[1];
  };
  SimplexInputs in = LineSearchInputs({0, 0}, 0.5, 10000);
  const SimplexResult r = MinimizeSimplex(f, in, kNoDraws);
  ASSERT_GE(visited.size(), 9u);
  const double h = 1e-5;
  const double expected[] = {0, h, -h, 3 * h, 7 * h, 15 * h, 31 * h, 63 * h};
  for (size_t i = 0; i < 8; ++i) EXPECT_CLOSE(visited[i][0], expected[i], test::Abs(1e-18)) << i;
  // Along y both first trials are worse than the start: the plus side wins the tie.
  EXPECT_CLOSE(visited[8][1], h, test::Abs(1e-18));
  EXPECT_NE(r.stop, IterationEnding::InvalidInput);
}

TEST(SimplexLineSearchStart, BothFirstTrialsRejectedGiveThePlusSide) {
  const SimplexObjective f = [](std::span<const double> x) { return x[0] == 0 ? 1.0 : 1e30; };
  SimplexInputs in = LineSearchInputs({0}, 1e-3, 1);
  std::vector<double> bestAtStart;
  SimplexCallbacks cb;
  const SimplexResult r = MinimizeSimplex(f, in, kNoDraws, cb);
  EXPECT_EQ(r.b[0], 0.0);
  EXPECT_EQ(r.f, 1.0);
}

TEST(SimplexLineSearchStart, StagedParametersHoldTheRestAtTheStart) {
  const SimplexObjective f = [](std::span<const double> x) {
    EXPECT_EQ(x.size(), 3u);
    EXPECT_EQ(x[2], 7.0);
    return (x[0] - 1) * (x[0] - 1) + (x[1] + 2) * (x[1] + 2) + x[2];
  };
  SimplexInputs in = LineSearchInputs({0, 0, 7}, 1e-14, 10000);
  in.varied = 2;
  const SimplexResult r = MinimizeSimplex(f, in, kNoDraws);
  ASSERT_EQ(r.b.size(), 3u);
  EXPECT_CLOSE(r.b[0], 1, test::Abs(1e-6));
  EXPECT_CLOSE(r.b[1], -2, test::Abs(1e-6));
  EXPECT_EQ(r.b[2], 7.0);
  EXPECT_EQ(r.stop, IterationEnding::Converged);
}

// A step objective: the simplex shrinks until all its vertices lie on one
// step, which meets the spread rule with no minimum found. Only a run told
// that its objective is a step function calls that stop flat.
TEST(SimplexStepObjective, AllVerticesOnOneStepEndFlatAtAnyIteration) {
  const SimplexObjective f = [](std::span<const double> x) { return std::floor(4 * (x[0] * x[0] + x[1] * x[1])); };
  for (const bool step : {false, true}) {
    SimplexInputs in = LineSearchInputs({1.3, 0.9}, 1e-3, 10000);
    in.lineSearchStep = 0.25;
    in.stepObjective = step;
    const SimplexResult r = MinimizeSimplex(f, in, kNoDraws);
    EXPECT_GT(r.iterations, 1) << "not the start simplex";
    EXPECT_EQ(r.stop, step ? IterationEnding::Flat : IterationEnding::Converged) << step;
    EXPECT_EQ(r.status, step ? NumericStatus::NumericalIssue : NumericStatus::Success) << step;
  }
}

}  // namespace
}  // namespace tav
