// The Newton driver on small objectives: a concave quadratic is solved in
// one step, a failed evaluation ends the run without using anything of it,
// step halving rescues an overshooting step, and the limit is never
// reported as convergence.
#include "num/optim/newton.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav {
namespace {

// -(b - 3)^2 / 2 per observation, one observation.
NewtonObjective Quadratic() {
  NewtonObjective o;
  o.value = [](const Eigen::VectorXd& b) {
    return NewtonValue{NumericStatus::Success, -0.5 * (b(0) - 3) * (b(0) - 3), std::nullopt};
  };
  o.derivatives = [](const Eigen::VectorXd& b) {
    NewtonDerivatives d;
    d.g = Eigen::VectorXd::Constant(1, 3 - b(0));
    d.H = Eigen::MatrixXd::Constant(1, 1, -1);
    return d;
  };
  return o;
}

TEST(Newton, SolvesAQuadraticAndStopsOnTheChangeRule) {
  const NewtonResult r = MaximizeByNewton(Quadratic(), Eigen::VectorXd::Zero(1), {});
  EXPECT_EQ(r.stop, IterationEnding::Converged);
  EXPECT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.iterations, 2);  // the step to 3, then a step of 0
  EXPECT_EQ(r.b(0), 3.0);
  EXPECT_EQ(r.value, 0.0);
}

TEST(Newton, TheLimitIsNotConvergenceEvenWhenTheLastStepMetTheRule) {
  NewtonOptions options;
  options.maxIterations = 2;
  const NewtonResult r = MaximizeByNewton(Quadratic(), Eigen::VectorXd::Zero(1), options);
  EXPECT_EQ(r.stop, IterationEnding::IterationLimit);
  EXPECT_EQ(r.status, NumericStatus::NoConvergence);
}

TEST(Newton, AFailedEvaluationEndsTheRunWithTheLastGoodPoint) {
  NewtonObjective o = Quadratic();
  o.value = [](const Eigen::VectorXd& b) {
    if (b(0) > 2) return NewtonValue{NumericStatus::NumericalIssue, 0.0, std::nullopt};
    return NewtonValue{NumericStatus::Success, -0.5 * (b(0) - 3) * (b(0) - 3), std::nullopt};
  };
  const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), {});
  EXPECT_EQ(r.stop, IterationEnding::EvaluationFailed);
  EXPECT_EQ(r.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(r.failedStatus, NumericStatus::NumericalIssue);
  EXPECT_EQ(r.iterations, 0);
  EXPECT_EQ(r.b(0), 0.0);
  EXPECT_EQ(r.value, -4.5);

  // With halving allowed the step is cut until its point can be evaluated.
  NewtonOptions halving;
  halving.maxHalvings = 3;
  halving.maxIterations = 1;
  const NewtonResult h = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), halving);
  EXPECT_EQ(h.iterations, 1);
  EXPECT_EQ(h.b(0), 1.5);
}

TEST(Newton, ASingularMatrixIsReported) {
  NewtonObjective o = Quadratic();
  o.derivatives = [](const Eigen::VectorXd&) {
    NewtonDerivatives d;
    d.g = Eigen::VectorXd::Ones(2);
    d.H = Eigen::MatrixXd::Ones(2, 2);
    return d;
  };
  o.value = [](const Eigen::VectorXd&) { return NewtonValue{NumericStatus::Success, 0.0, std::nullopt}; };
  const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(2), {});
  EXPECT_EQ(r.stop, IterationEnding::SingularMatrix);
  EXPECT_EQ(r.singularMatrix.rows(), 2);
}

}  // namespace
}  // namespace tav
