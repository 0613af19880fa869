// The Newton driver on small objectives: a concave quadratic is solved in
// one step, the stopping rule is free of the parameters' units, a failed
// evaluation ends the run without using anything of it,
// step halving rescues an overshooting step, the limit is never reported
// as convergence, and a converged run is refined with the exact Hessian.
#include "num/optim/newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

TEST(Newton, SolvesAQuadraticAndStopsWhereTheValueNoLongerRises) {
  const NewtonResult r = MaximizeByNewton(Quadratic(), Eigen::VectorXd::Zero(1), {});
  EXPECT_EQ(r.stop, IterationEnding::Converged);
  EXPECT_EQ(r.status, NumericStatus::Success);
  // The step to 3, a step of 0 after which the value no longer rises, and
  // the step the rule was checked with.
  EXPECT_EQ(r.iterations, 3);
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

// -n cosh(b / c - 3) summed over n observations, in a parameter of units
// c: the exact Newton steps in b / c are the same for every c.
NewtonObjective Scaled(double c, double n) {
  NewtonObjective o;
  o.observations = n;
  o.value = [c, n](const Eigen::VectorXd& b) {
    return NewtonValue{NumericStatus::Success, -n * std::cosh(b(0) / c - 3), std::nullopt};
  };
  o.derivatives = [c](const Eigen::VectorXd& b) {
    NewtonDerivatives d;
    d.g = Eigen::VectorXd::Constant(1, -std::sinh(b(0) / c - 3) / c);
    d.H = Eigen::MatrixXd::Constant(1, 1, -std::cosh(b(0) / c - 3) / (c * c));
    return d;
  };
  return o;
}

TEST(Newton, TheStoppingRuleIsFreeOfTheParametersUnits) {
  const NewtonResult unit = MaximizeByNewton(Scaled(1, 50), Eigen::VectorXd::Zero(1), {});
  ASSERT_EQ(unit.stop, IterationEnding::Converged);
  EXPECT_NEAR(unit.b(0), 3, 1e-6);
  EXPECT_LE(unit.decrement, 1e-10);
  EXPECT_LE(std::abs(unit.percentChange), 1e-3);
  for (const double c : {1e-9, 1e-3, 1e3, 1e9}) {
    SCOPED_TRACE(c);
    const NewtonResult r = MaximizeByNewton(Scaled(c, 50), Eigen::VectorXd::Zero(1), {});
    EXPECT_EQ(r.stop, IterationEnding::Converged);
    EXPECT_EQ(r.iterations, unit.iterations);
    EXPECT_NEAR(r.b(0) / c, unit.b(0), 1e-9);
  }
  // The rule counts the observations the averages are over: a decrement
  // that is small per observation is not small in the whole likelihood.
  NewtonOptions loose;
  loose.tolerance = 1e-3;
  const NewtonResult few = MaximizeByNewton(Scaled(1, 1), Eigen::VectorXd::Zero(1), loose);
  const NewtonResult many = MaximizeByNewton(Scaled(1, 1e6), Eigen::VectorXd::Zero(1), loose);
  ASSERT_EQ(few.stop, IterationEnding::Converged);
  ASSERT_EQ(many.stop, IterationEnding::Converged);
  EXPECT_GT(many.iterations, few.iterations);
}

TEST(Newton, AFailedEvaluationEndsTheRunWithTheLastGoodPoint) {
  NewtonObjective o = Quadratic();
  o.value = [](const Eigen::VectorXd& b) {
    if (b(0) > 2) return NewtonValue{NumericStatus::NumericalIssue, 0.0, std::nullopt};
    return NewtonValue{NumericStatus::Success, -0.5 * (b(0) - 3) * (b(0) - 3), std::nullopt};
  };
  NewtonOptions full;
  full.maxHalvings = 0;
  const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), full);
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

// -ln cosh(b - 3): from 0 the full Newton step lands beyond 3 at a lower
// value, and every full step after it lands farther out (the iteration
// diverges). The driver halves such steps, so every step it takes raises
// the value and the run ends at the maximum.
TEST(Newton, AStepThatLowersTheValueIsHalved) {
  NewtonObjective o;
  o.value = [](const Eigen::VectorXd& b) {
    return NewtonValue{NumericStatus::Success, -std::log(std::cosh(b(0) - 3)), std::nullopt};
  };
  o.derivatives = [](const Eigen::VectorXd& b) {
    NewtonDerivatives d;
    d.g = Eigen::VectorXd::Constant(1, -std::tanh(b(0) - 3));
    d.H = Eigen::MatrixXd::Constant(1, 1, -1 / std::pow(std::cosh(b(0) - 3), 2));
    return d;
  };
  std::vector<double> values;
  NewtonOptions options;
  options.progress = [&values](const NewtonProgress& p) { values.push_back(p.value); };
  const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), options);
  EXPECT_EQ(r.stop, IterationEnding::Converged);
  EXPECT_NEAR(r.b(0), 3, 1e-5);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << i;

  NewtonOptions full;
  full.maxHalvings = 0;
  const NewtonResult diverged = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), full);
  EXPECT_NE(diverged.stop, IterationEnding::Converged);

  // Where no fraction of the step is as high as the point it starts from
  // (a matrix that points downhill), the run stops there unconverged.
  NewtonObjective downhill = o;
  downhill.derivatives = [](const Eigen::VectorXd& b) {
    NewtonDerivatives d;
    d.g = Eigen::VectorXd::Constant(1, -std::tanh(b(0) - 3));
    d.H = Eigen::MatrixXd::Constant(1, 1, 1);
    return d;
  };
  const NewtonResult stuck = MaximizeByNewton(downhill, Eigen::VectorXd::Zero(1), {});
  EXPECT_EQ(stuck.stop, IterationEnding::IterationLimit);
  EXPECT_EQ(stuck.status, NumericStatus::NoConvergence);
  EXPECT_EQ(stuck.b(0), 0.0);
  EXPECT_EQ(stuck.iterations, 0);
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

// -cosh(b - 3), whose derivatives give a matrix four times too steep at
// the maximum: those steps converge linearly, at the rate 3/4.
NewtonObjective SlowlyConverging() {
  NewtonObjective o;
  o.value = [](const Eigen::VectorXd& b) {
    return NewtonValue{NumericStatus::Success, -std::cosh(b(0) - 3), std::nullopt};
  };
  o.derivatives = [](const Eigen::VectorXd& b) {
    NewtonDerivatives d;
    d.g = Eigen::VectorXd::Constant(1, -std::sinh(b(0) - 3));
    d.H = Eigen::MatrixXd::Constant(1, 1, -4);
    return d;
  };
  return o;
}

TEST(Newton, AConvergedRunIsRefinedWithTheExactHessian) {
  const NewtonResult plain = MaximizeByNewton(SlowlyConverging(), Eigen::VectorXd::Zero(1), {});
  ASSERT_EQ(plain.stop, IterationEnding::Converged);
  EXPECT_GT(std::abs(plain.b(0) - 3), 1e-5);  // the rule leaves it that far

  struct Case {
    const char* what;
    double exactH;  // 0: the true second derivative -cosh(b - 3)
    bool refined;
  } cases[] = {
      {"exact Hessian", 0, true},
      // A matrix that is not negative definite gives no ascent direction.
      {"positive curvature", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewtonObjective o = SlowlyConverging();
    o.exactDerivatives = [&c](const Eigen::VectorXd& b) {
      NewtonDerivatives d;
      d.g = Eigen::VectorXd::Constant(1, -std::sinh(b(0) - 3));
      d.H = Eigen::MatrixXd::Constant(1, 1, c.exactH != 0 ? c.exactH : -std::cosh(b(0) - 3));
      return d;
    };
    const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), {});
    EXPECT_EQ(r.stop, IterationEnding::Converged);
    EXPECT_EQ(r.status, NumericStatus::Success);
    if (c.refined) {
      EXPECT_NEAR(r.b(0), 3, 1e-14);
      EXPECT_GT(r.iterations, plain.iterations);  // the refinement's steps count
      EXPECT_LE(r.iterations, plain.iterations + 4);
      EXPECT_LT(r.decrement, 1e-11);
    } else {
      EXPECT_EQ(r.b(0), plain.b(0));
      EXPECT_EQ(r.iterations, plain.iterations);
    }
  }

  // A run stopped by the limit is not refined.
  NewtonObjective o = SlowlyConverging();
  NewtonOptions limited;
  limited.maxIterations = 3;
  int asked = 0;
  o.exactDerivatives = [&asked](const Eigen::VectorXd&) {
    ++asked;
    return NewtonDerivatives{};
  };
  const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), limited);
  EXPECT_EQ(r.stop, IterationEnding::IterationLimit);
  EXPECT_EQ(asked, 0);
}

// The score products cost as much as the matrix of a step: the driver
// forms them only where the likelihood's change and the decrement already
// allow a stop, and there they still decide.
TEST(Newton, TheScoreProductsAreFormedOnlyWhereTheRestOfTheRuleAllowsAStop) {
  for (const double scale : {1e6, 1e-30}) {
    SCOPED_TRACE(scale);
    NewtonObjective o = SlowlyConverging();
    int asked = 0;
    std::vector<double> askedAt;
    const auto plain = o.derivatives;
    o.derivatives = [&](const Eigen::VectorXd& b) {
      NewtonDerivatives d = plain(b);
      // J = scale: the statistic g^2 / scale is tiny for a large scale and
      // huge for a small one, however close b is to the maximum.
      d.scoreProducts = [&, b] {
        ++asked;
        askedAt.push_back(b(0));
        return Eigen::MatrixXd::Constant(1, 1, scale);
      };
      return d;
    };
    NewtonOptions options;
    options.maxIterations = 60;
    const NewtonResult r = MaximizeByNewton(o, Eigen::VectorXd::Zero(1), options);
    ASSERT_GT(asked, 0);
    // Every point it was asked at is within the rule's reach of the maximum 3.
    for (const double b : askedAt) EXPECT_LT(std::abs(b - 3), 1e-4) << b;
    if (scale > 1) {
      EXPECT_EQ(r.stop, IterationEnding::Converged);
      EXPECT_EQ(asked, 1);
    } else {
      EXPECT_EQ(r.stop, IterationEnding::IterationLimit);
    }
  }
}

}  // namespace
}  // namespace tav
