// The refinement of a converged simplex sequence's end. The reference is
// exact: the normal linear model's likelihood has its maximum at the least
// squares coefficients and the mean squared residual, computed here by a QR
// decomposition, so the simplex's end and the maximum can be compared to
// the last digits, in any units of the data.
#include "num/optim/simplex_refinement.h"

#include <gtest/gtest.h>

#include <Eigen/QR>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "num/optim/nelder_mead.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// A regression of y on a constant, x1 and x2 (40 observations of a fixed
// design), with x1 and y in units multiplied by xScale and yScale.
struct NormalModel {
  Eigen::MatrixXd X;
  Eigen::VectorXd y;

  NormalModel(double xScale, double yScale) : X(40, 3), y(40) {
    for (int t = 0; t < 40; ++t) {
      const double x1 = std::sin(0.7 * t) + 0.05 * t, x2 = std::cos(1.3 * t * t);
      X.row(t) << 1.0, xScale * x1, x2;
      y(t) = yScale * (0.4 + 1.7 * x1 - 0.9 * x2 + 0.6 * std::sin(2.9 * t + 0.4 * t * t));
    }
  }
  // Minus the log-likelihood in (b, ln s).
  double operator()(std::span<const double> p) const {
    const Eigen::Map<const Eigen::VectorXd> b(p.data(), 3);
    const double s = std::exp(p[3]);
    const double rss = (y - X * b).squaredNorm();
    const double n = static_cast<double>(y.size());
    return n * (std::log(s) + 0.5 * std::log(2 * std::numbers::pi)) + rss / (2 * s * s);
  }
  std::vector<double> Maximum() const {
    const Eigen::VectorXd b = X.colPivHouseholderQr().solve(y);
    const double s2 = (y - X * b).squaredNorm() / static_cast<double>(y.size());
    return {b(0), b(1), b(2), 0.5 * std::log(s2)};
  }
};

SimplexInputs Around(const NormalModel& m) {
  // The start and its box at the scale of the data, as a road would set them.
  const double ys = m.y.cwiseAbs().maxCoeff(), xs = m.X.col(1).cwiseAbs().maxCoeff();
  SimplexInputs in;
  in.start = {0.0, 0.0, 0.0, std::log(ys)};
  in.lower = {-10 * ys, -10 * ys / xs, -10 * ys, std::log(ys) - 10};
  in.upper = {10 * ys, 10 * ys / xs, 10 * ys, std::log(ys) + 10};
  return in;
}

// Every printed digit of a converged estimate is the maximum's, in every
// unit of the data; the spread rule alone leaves the sixth and seventh
// digits off (and did, before the end was refined).
TEST(SimplexRefinement, AConvergedSequenceEndsAtTheMaximumToItsLastDigits) {
  const struct { double xScale, yScale; } units[] = {{1, 1}, {1e-6, 1}, {1e6, 1}, {1, 1e-6}, {1, 1e6}};
  for (const auto& u : units) {
    SCOPED_TRACE(testing::Message() << "x1 * " << u.xScale << ", y * " << u.yScale);
    const NormalModel m(u.xScale, u.yScale);
    const SimplexObjective f = [&m](std::span<const double> p) { return m(p); };
    const SimplexInputs in = Around(m);
    SimplexSequenceOptions options;
    options.seed = 11;
    const SimplexSequenceResult r = MinimizeSimplexSequence(f, in, options);
    ASSERT_TRUE(r.converged());
    EXPECT_GT(r.refinementSteps, 0);
    const std::vector<double> best = m.Maximum();
    for (size_t i = 0; i < best.size(); ++i)
      EXPECT_CLOSE(r.best.b[i], best[i], test::RelAbs(1e-10, 1e-10 * std::fabs(best[3]))) << "parameter " << i;
    // The end of its seed names the same point, so that a caller that
    // judges the seeds' ends judges the solution.
    ASSERT_EQ(r.seedEnds.size(), 1u);
    EXPECT_EQ(r.seedEnds[0].b, r.best.b);
    EXPECT_EQ(r.seedEnds[0].f, r.best.f);
    // The same bits from the same inputs.
    const SimplexSequenceResult again = MinimizeSimplexSequence(f, in, options);
    EXPECT_EQ(again.best.b, r.best.b);
  }
}

// Where the objective cannot be followed by its slope the simplex's point
// stays as it was: a minimum beyond a bound the objective refuses (the
// point lies on it), a direction in which the objective does not move, a
// step objective, and a sequence that did not converge.
TEST(SimplexRefinement, KeepsThePointWhereNoSlopeLeadsOn) {
  const SimplexObjective walled = [](std::span<const double> x) {
    if (x[0] < 0) return 1e30;
    return (x[0] + 1) * (x[0] + 1) + (x[1] - 2) * (x[1] - 2) + 3;
  };
  const SimplexObjective flat = [](std::span<const double> x) { return (x[0] - 2) * (x[0] - 2) + 3 + 0 * x[1]; };
  SimplexInputs in;
  in.start = {1, 1};
  in.lower = {0, -10};
  in.upper = {10, 10};
  for (const auto& [what, f] : {std::pair{"a wall", walled}, std::pair{"a flat direction", flat}}) {
    SCOPED_TRACE(what);
    const SimplexResult run = MinimizeSimplex(f, in, [] { return 0.5f; });
    const SimplexRefinement r = RefineSimplexMinimum(f, run.b, run.f, in);
    EXPECT_FALSE(r.moved);
    EXPECT_EQ(r.b, run.b);
    EXPECT_EQ(r.f, run.f);
  }
  const SimplexObjective bowl = [](std::span<const double> x) { return (x[0] - 2) * (x[0] - 2) + x[1] * x[1]; };
  SimplexInputs steps = in;
  steps.stepObjective = true;
  const SimplexObjective stepped = [&](std::span<const double> x) { return std::floor(1e3 * bowl(x)); };
  const SimplexSequenceResult s = MinimizeSimplexSequence(stepped, steps, {});
  EXPECT_EQ(s.refinementSteps, 0);
  SimplexInputs limited = in;
  limited.rules.m = 3;
  const SimplexSequenceResult l = MinimizeSimplexSequence(bowl, limited, {});
  EXPECT_FALSE(l.converged());
  EXPECT_EQ(l.refinementSteps, 0);
}

// Staged parameters: only the varied coordinates move; the rest keep their
// start values exactly.
TEST(SimplexRefinement, MovesOnlyTheVariedCoordinates) {
  const SimplexObjective f = [](std::span<const double> x) {
    return std::pow(x[0] - 1.25, 2) + std::pow(x[1] + 0.5, 2) + 0.3 * x[0] * x[1] + std::pow(x[2] - 7, 2) + 10;
  };
  SimplexInputs in;
  in.start = {1.2, -0.4, 3.0};
  in.lower = {-10, -10, -10};
  in.upper = {10, 10, 10};
  in.varied = 2;
  const SimplexRefinement r = RefineSimplexMinimum(f, in.start, f(in.start), in);
  ASSERT_TRUE(r.moved);
  EXPECT_EQ(r.b[2], 3.0);
  // The minimum in the first two with the third held: 2 (x0 - 1.25) + 0.3 x1 = 0, 2 (x1 + 0.5) + 0.3 x0 = 0.
  const double x0 = (2.5 + 0.15) / (2 - 0.045), x1 = -0.5 - 0.15 * x0;
  EXPECT_CLOSE(r.b[0], x0, test::Rel(1e-10));
  EXPECT_CLOSE(r.b[1], x1, test::Rel(1e-10));
}

}  // namespace
}  // namespace tav
