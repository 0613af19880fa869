#pragma once
// The suite's one Newton iteration for maximum likelihood: from a start
// vector b, each step solves with the matrix H of the objective (the average
// Hessian of the log-likelihood, or minus the average outer product of the
// scores) and moves to b - H^-1 g, where g is the average score. H is
// inverted by the decimal Gauss-Jordan routine (num/linalg/matrix_inversion.h)
// and is left as the objective gave it (not negated).
//
// The loop runs while the largest absolute parameter change of the last step
// is at least the tolerance and fewer steps than the limit were made; the
// first step is always made. A run that made as many steps as the limit
// allows counts as stopped by the limit, even when its last step also met
// the tolerance: such estimates are never reported as converged.
//
// Every evaluation returns a status. When one fails (an overflow, a
// probability of 0), the run stops at once with that failure; nothing of the
// failed evaluation is used, so no stale score, matrix or value reaches a
// later step. With step halving allowed, a step whose point cannot be
// evaluated, or whose value is lower than the last one, is halved (up to the
// given number of times) before the run gives up.
//
// The caller can end a run between steps: the loop asks its cancel test
// once per step, after the progress report (which may let window events
// run), and stops with Cancelled.
//
// Steps with minus the outer product of the scores converge only linearly,
// so the tolerance on the change leaves the estimates about that far from
// the maximum. An objective that can also give its exact Hessian has it
// used once those steps have converged: a few full Newton steps with that
// matrix, each taken only when it can be evaluated and does not lower the
// value beyond rounding, until the change is below the refinement
// tolerance. They count as iterations; when one cannot be taken, the run
// ends where the converged steps left it, still converged.
#include <Eigen/Core>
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
  // An objective that had to leave b (a restart from other start values)
  // gives the point it moved to; g and H are then at that point.
  std::optional<Eigen::VectorXd> movedTo;
};

struct NewtonObjective {
  // Optional: without it no value and no percentage change are formed
  // (Gauss-Newton iterations of a least-squares criterion).
  std::function<NewtonValue(const Eigen::VectorXd& b)> value;
  std::function<NewtonDerivatives(const Eigen::VectorXd& b)> derivatives;
  // Optional: g and the exact average Hessian, for the refinement of a
  // converged run whose derivatives give another matrix.
  std::function<NewtonDerivatives(const Eigen::VectorXd& b)> exactDerivatives;
};

struct NewtonProgress {
  int iteration = 0;         // steps made so far
  double change = 0;         // largest absolute parameter change of the last step
  double percentChange = 0;  // 100 (exp(LL - LLprev) - 1) of the last step
  double value = 0;          // at the current point
};

struct NewtonOptions {
  double tolerance = 1e-5;
  int maxIterations = 100;
  // 0: every step is the full Newton step.
  int maxHalvings = 0;
  // The refinement with the exact Hessian: it ends once a step changes no
  // parameter by this much, or after this many steps.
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
  double change = 0;
  double percentChange = 100;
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
