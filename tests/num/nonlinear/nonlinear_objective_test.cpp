// The estimation objective of each mode on small programs and data whose
// value is known in closed form: bounds, rejection, and the three objectives.
#include "num/nonlinear/nonlinear_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/model_steps.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

using test::Prepared;
using test::S;

// y and x on rows; X(1) = 1, X(2) = x.
Eigen::MatrixXd Data(const std::vector<double>& y, const std::vector<double>& x) {
  Eigen::MatrixXd d(static_cast<Eigen::Index>(y.size()), 3);
  for (size_t t = 0; t < y.size(); ++t) {
    const auto r = static_cast<Eigen::Index>(t);
    d(r, 0) = y[t];
    d(r, 1) = 1;
    d(r, 2) = x[t];
  }
  return d;
}

// g = b1 * exp(b2 * x): the linear combination of x, EXP, then of the result.
NonlinearObjectiveInputs Exponential(ObjectiveMode mode) {
  NonlinearObjectiveInputs in;
  in.program =
      Prepared({S({2}, "Linear combination"), S({3}, "EXP(z)"), S({4}, "Linear combination"), S({5}, "Model")}, 2);
  in.data = Data({1, 2, 4, 7}, {0, 1, 2, 3});
  in.lower = {-10, -10};
  in.upper = {10, 10};
  in.mode = mode;
  return in;
}

TEST(NonlinearObjective, ResidualSumOfSquaresAndItsBounds) {
  NonlinearObjective objective(Exponential(ObjectiveMode::SumOfSquares));
  // The parameters are numbered in step order: b(1) multiplies x, b(2) the exponential.
  const auto rss = [](double b1, double b2) {
    double s = 0;
    const double y[] = {1, 2, 4, 7};
    for (int t = 0; t < 4; ++t) s += std::pow(y[t] - b2 * std::exp(b1 * t), 2);
    return s;
  };
  struct Case {
    std::vector<double> b;
    double expected;
  };
  const std::vector<Case> cases = {
      {{0.5, 1.2}, rss(0.5, 1.2)},           {{10, -10}, rss(10, -10)},  // both on a bound: evaluated
      {{10.000001, 1}, kFailedObjective},                                // just outside
      {{0.5, -10.000001}, kFailedObjective}, {{NAN, 1}, kFailedObjective},
  };
  for (const Case& c : cases) {
    const ModelValueResult r = objective.Evaluate(c.b);
    EXPECT_CLOSE(r.value, c.expected, Rel(1e-14)) << c.b[0] << " " << c.b[1];
    EXPECT_EQ(r.status == NumericStatus::Success, c.expected != kFailedObjective);
  }
  // A sum beyond the double range: exp(300 * 3) overflows.
  NonlinearObjectiveInputs wide = Exponential(ObjectiveMode::SumOfSquares);
  wide.upper = {1000, 1000};
  NonlinearObjective overflowing(std::move(wide));
  EXPECT_EQ(overflowing.Evaluate(std::vector<double>{300, 1}).value, kFailedObjective);
}

TEST(NonlinearObjective, FailureAtTheLastObservationRejectsThePoint) {
  NonlinearObjectiveInputs in;
  in.program = Prepared({S({2}, "LOG(z)"), S({3}, "Linear combination"), S({4}, "Model")}, 2);
  in.data = Data({0, 0, 0}, {1, 2, 0});
  in.lower = {-1};
  in.upper = {1};
  in.mode = ObjectiveMode::SumOfSquares;
  NonlinearObjective objective(std::move(in));
  const ModelValueResult r = objective.Evaluate(std::vector<double>{0.5});
  EXPECT_EQ(r.value, kFailedObjective);
  EXPECT_EQ(r.failure.kind, EvaluationFailureKind::LogOfNonPositive);
  EXPECT_EQ(r.observation, 3);
}

TEST(NonlinearObjective, MinusTheLogLikelihood) {
  // Contributions b1 * X(1) = -1 on ten observations: the objective is 10.
  NonlinearObjectiveInputs in;
  in.program = Prepared({S({1}, "Linear combination"), S({3}, "Model")}, 2);
  in.data = Data(std::vector<double>(10, 0), std::vector<double>(10, 5));
  in.lower = {-2};
  in.upper = {2};
  in.mode = ObjectiveMode::NegativeLogLikelihood;
  NonlinearObjective objective(std::move(in));
  EXPECT_EQ(objective(std::vector<double>{-1}), 10);
  EXPECT_EQ(objective(std::vector<double>{3}), kFailedObjective);
  // Without an objective the value is 0 inside the bounds.
  NonlinearObjectiveInputs none = objective.inputs();
  none.mode = ObjectiveMode::None;
  EXPECT_EQ(NonlinearObjective(std::move(none))(std::vector<double>{1}), 0);
}

TEST(NonlinearObjective, MomentsWeightedByTheWeightMatrix) {
  // u = x - b1 * 1 with the moments u * 1 and u * x.
  NonlinearObjectiveInputs in;
  in.program = Prepared({S({1}, "Linear combination"), S({2, 3}, "Subtract"), S({4, 1, 2}, "Model")}, 2);
  in.data = Data({0, 0, 0}, {1, 2, 6});
  in.lower = {-10};
  in.upper = {10};
  in.mode = ObjectiveMode::Moments;
  const double b = 2;
  // gbar = (mean(x) - b, mean(x^2) - b mean(x)) = (1, 41/3 - 6).
  const double g1 = 3 - b, g2 = 41.0 / 3 - b * 3;
  NonlinearObjective identity(in);
  EXPECT_CLOSE(identity(std::vector<double>{b}), g1 * g1 + g2 * g2, Rel(1e-14));
  in.weight.resize(2, 2);
  in.weight << 2, 0.5, 0.5, 1;
  NonlinearObjective weighted(in);
  EXPECT_CLOSE(weighted(std::vector<double>{b}), 2 * g1 * g1 + 2 * 0.5 * g1 * g2 + g2 * g2, Rel(1e-14));
  EXPECT_EQ(weighted(std::vector<double>{11}), kFailedObjective);
  in.weight.resize(3, 3);
  in.weight.setIdentity();
  EXPECT_EQ(NonlinearObjective(in)(std::vector<double>{b}), kFailedObjective);  // a weight of the wrong size
}

}  // namespace
}  // namespace tav
