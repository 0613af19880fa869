#pragma once
// The suite's one Newton iteration for maximum likelihood: from a start
// vector b, each step solves with the matrix H of the objective (the average
// Hessian of the log-likelihood, or minus the average outer product of the
// scores) and moves to b - H^-1 g, where g is the average score. H is
// inverted by the decimal Gauss-Jordan routine (num/linalg/matrix_inversion.h)
// and is left as the objective gave it (not negated).
//
// The run stops where the maximum is, whatever the units of the parameters
// or the data, at a point b where, with t the tolerance,
//   - the step that led to b no longer raised the objective: for a
//     log-likelihood the likelihood changed by at most t,
//     |exp(LL - LLprev) - 1| (the percentage change the texts print), for a
//     sum of squares the sum changed by at most t relative to itself (at
//     the start, and at a point the objective moved to, no step led there);
//   - the next step is shorter than t standard errors: its squared length
//     in them, the Newton decrement n |g' H^-1 g| (g and H the averages over
//     the n observations; for a sum of squares S, n^2 |g' H^-1 g| / (2 S)),
//     is at most t^2. It is the unit-free counterpart of the largest
//     parameter change, and twice the rise the next step promises;
//   - where the objective gives the average outer product J of the
//     observations' scores, the score statistic n g' J^+ g is at most t^2
//     (J is formed only where the first two parts hold).
//     One observation whose curvature swamps the Hessian (a regressor value
//     far from the rest) makes the decrement and each step's rise tiny far
//     from the maximum, while its coefficient creeps on step by step; the
//     other observations' scores keep this statistic large until the
//     maximum is reached.
// The step computed at that point is taken when its value is not lower (it
// squares the distance left), so the run makes at least one step when it
// can. A run that made as many steps as the limit allows without meeting
// the rule stopped by the limit: such estimates are never reported as
// converged. The largest absolute parameter change of the last step is kept
// for the report only.
//
// Every step is one the objective accepts: a step whose point cannot be
// evaluated, or whose value is lower than the last one (the full step by
// more than rounding, a halved one at all), is halved, up to the given
// number of times. A full Newton step from far away can overshoot into a
// region far lower (a regressor value far from the rest puts the start
// there), and a run of such steps need never come back. When no halving
// gives a point that can be evaluated, the run stops with that failure;
// nothing of the failed evaluation is used, so no stale score, matrix or
// value reaches a later step. When none gives a point as high as the last
// one, the run stops there, short of the rule: not converged.
//
// The caller can end a run between steps: the loop asks its cancel test
// once per step, after the progress report (which may let window events
// run), and stops with Cancelled.
//
// Steps with minus the outer product of the scores converge only linearly,
// and the decrement with that matrix only approximates the exact one, so
// the rule leaves the estimates about the tolerance in standard errors from
// the maximum. An objective that can also give its exact Hessian has it
// used once those steps have converged: a few full Newton steps with that
// matrix, each taken only when it can be evaluated and does not lower the
// value beyond rounding, until a step's decrement is below the refinement
// tolerance. They count as iterations; when one cannot be taken, the run
// ends where the converged steps left it, still converged.
#include <Eigen/Core>
#include <cstdint>
#include <functional>
#include <optional>

#include "num/core/iteration_ending.h"
#include "num/core/numeric_status.h"

namespace tav {

struct NewtonValue {
  NumericStatus status = NumericStatus::Success;
  double value = 0;  // the log-likelihood (a sum), or any criterion to raise
  // An objective that cannot be evaluated at the point of a step and
  // restarts from other values gives the point it moved to; value is then
  // the value there, and the step ends at that point.
  std::optional<Eigen::VectorXd> movedTo;
};

struct NewtonDerivatives {
  NumericStatus status = NumericStatus::Success;
  Eigen::VectorXd g;  // average score
  Eigen::MatrixXd H;  // average Hessian or minus the average outer product, not negated
  // Optional: forms the average outer product of the observations' scores,
  // for the score test of the stopping rule (empty: no such test). The
  // driver asks for it only where the other two parts of the rule already
  // allow a stop, and only while the objective's data live: a second matrix
  // of the size of H at every step would cost as much as H itself.
  std::function<Eigen::MatrixXd()> scoreProducts;
  // An objective that had to leave b (a restart from other start values)
  // gives the point it moved to; g and H are then at that point.
  std::optional<Eigen::VectorXd> movedTo;
};

// What the value of an objective is, which decides how the stopping rule
// measures its changes.
enum class NewtonCriterion : uint8_t {
  LogLikelihood,  // a log-likelihood, raised; its differences are free of units
  SumOfSquares,   // a sum of squares, lowered by Gauss-Newton steps; measured relative to itself
};

struct NewtonObjective {
  std::function<NewtonValue(const Eigen::VectorXd& b)> value;
  std::function<NewtonDerivatives(const Eigen::VectorXd& b)> derivatives;
  // Optional: g and the exact average Hessian, for the refinement of a
  // converged run whose derivatives give another matrix.
  std::function<NewtonDerivatives(const Eigen::VectorXd& b)> exactDerivatives;
  NewtonCriterion criterion = NewtonCriterion::LogLikelihood;
  // The number of observations that g and H are averages over: n g' H^-1 g
  // is then in the units of the value.
  double observations = 1;
};

struct NewtonProgress {
  int iteration = 0;         // steps made so far
  double change = 0;         // largest absolute parameter change of the last step
  double percentChange = 0;  // 100 (exp(LL - LLprev) - 1) of the last step (sum of squares: 100 (S / Sprev - 1))
  double value = 0;          // at the current point
};

struct NewtonOptions {
  // Of the change of the likelihood, and in standard errors of the step (see above).
  double tolerance = 1e-5;
  int maxIterations = 100;
  // A step whose point cannot be evaluated or is lower than b is halved up
  // to this many times; 0: every step is the full Newton step, taken
  // whatever its value.
  int maxHalvings = 40;
  // The refinement with the exact Hessian: it ends after a step shorter than
  // this many standard errors (its decrement below the square), or after
  // this many steps.
  double refinementTolerance = 1e-11;
  int maxRefinementSteps = 8;
  // Called before every step with the state after the previous one.
  std::function<void(const NewtonProgress&)> progress;
  // Asked after every progress report; true ends the run.
  std::function<bool()> cancelled;
};

struct [[nodiscard]] NewtonResult {
  // Success when converged, NoConvergence at the limit, NumericalIssue after
  // a singular matrix or a failed evaluation, InvalidInput otherwise.
  NumericStatus status = NumericStatus::InvalidInput;
  IterationEnding stop = IterationEnding::InvalidInput;
  Eigen::VectorXd b;  // the last point reached (the start when no step was made)
  double value = 0;   // at b, when the objective has a value
  int iterations = 0;
  double change = 0;  // largest absolute parameter change of the last step
  double percentChange = 100;
  // The decrement (the squared step in standard errors) where the rule was
  // last checked: at the point the last step started from.
  double decrement = 0;
  // The matrix that could not be inverted (SingularMatrix), for the report.
  Eigen::MatrixXd singularMatrix;
  // The status of the evaluation that failed (EvaluationFailed).
  NumericStatus failedStatus = NumericStatus::Success;
};

struct [[nodiscard]] NewtonStepResult {
  bool singular = true;
  Eigen::VectorXd b;  // b - H^-1 g when not singular
};

// One full step; H is inverted by the decimal Gauss-Jordan routine, which
// refuses a pivot below 1e-10 of its row.
NewtonStepResult NewtonStep(const Eigen::VectorXd& b, const Eigen::VectorXd& g, const Eigen::MatrixXd& H);

NewtonResult MaximizeByNewton(const NewtonObjective& objective, const Eigen::VectorXd& start,
                              const NewtonOptions& options);

}  // namespace tav
