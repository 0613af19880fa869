#pragma once
// What the nonlinear programs make of the simplex solution: for maximum
// likelihood the variance matrix from the average outer product of the
// score vectors; for nonlinear least squares the residuals, the standard
// and White's variance matrices; for GMM either the second-stage weight
// matrix (after the first stage) or the variance matrix (D'WD)^-1 and the
// moment series. One pure function from one inputs value to one result, so
// that the estimation can be run and tested without the estimation form.
//
// The result also says how the simplex sequence ended and which estimates
// lie on a bound of their interval: the asymptotic normal distribution
// behind a t-value does not hold there, so the results text gives none.
#include <Eigen/Core>
#include <cstdint>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/core/numeric_status.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/nonlinear_objective.h"
#include "num/optim/nelder_mead.h"
#include "num/regression/observation_flags.h"
#include "num/regression/parameter_inference.h"

namespace tav {

// The one place where the engine's account of a run becomes the ending the
// results report. `converged` is the sequence's own verdict: true for a
// solution that was not iterated at all (consistent start values) as well.
IterationEnding EstimateEndingOf(IterationEnding stop, bool converged);

struct NonlinearEstimateInputs {
  // The model program, its sample data, the bounds, the mode (likelihood,
  // least squares, moments), the GMM weight matrix and the options.
  NonlinearObjectiveInputs model;
  // Moments: 1 after the first stage (W = I), which makes the second-stage
  // weight matrix only; 2 after the second.
  int gmmRound = 2;
  // The data set's observations as handed over: Y and the initial variables
  // at every observation, and their flags. Moments use x for the moment
  // series only.
  Eigen::VectorXd y;
  Eigen::MatrixXd x;
  std::vector<ObservationFlag> flags;
  double missingCode = 0.0;
  // The simplex solution: the estimates, the objective value minimised, and
  // how the sequence of runs ended.
  std::vector<double> b;
  double objective = 0.0;
  IterationEnding stop = IterationEnding::Converged;
  bool converged = true;
  // The simplex's spread rule: an estimate lies on a bound when the
  // objective at that bound is not above its value at the estimate by as
  // much as the rule tells apart (SimplexBoundSides).
  double r = SimplexStoppingRules{}.r;
};

enum class NonlinearEstimateFailure : uint8_t {
  None,
  InvalidInput,                // no parameters, or no objective
  SeriesMismatch,              // x has another number of columns or rows than the model and the flags
  NotEnoughObservations,       // k not below n
  ResponseFailed,              // least squares: g(x, b) could not be evaluated
  DerivativesFailed,           // the model value at a shifted b could not be evaluated
  SingularOuterProduct,        // the average outer product of the derivatives cannot be inverted
  NonPositiveInverseDiagonal,  // its inverse has a diagonal entry not above 0 (the last: position)
  NonPositiveVariance,         // V(i, i) not above 0 (the first: position)
  NonPositiveRobustVariance,   // least squares: H(i, i) not above 0 (position)
  SingularMomentProduct,       // moments, first stage: A cannot be inverted
  MomentEvaluationFailed,      // moments: the derivatives of the average moments failed
  SingularGmmVariance,         // moments: D'WD cannot be inverted
};

struct [[nodiscard]] NonlinearEstimate {
  NumericStatus status = NumericStatus::InvalidInput;
  NonlinearEstimateFailure failure = NonlinearEstimateFailure::None;
  ObjectiveMode mode = ObjectiveMode::SumOfSquares;
  bool firstGmmStage = false;    // the result is the weight matrix of the second stage, no estimate
  int position = 0;              // from 1: the parameter of a non-positive variance
  EvaluationFailure evaluation;  // what failed in the model, where one did
  int observation = 0;           // from 1: where it failed

  IterationEnding ending = IterationEnding::Converged;
  std::vector<BoundSide> bounds;  // one per parameter (none: all interior)
  std::vector<double> lower, upper;

  Eigen::VectorXd b;
  Eigen::MatrixXd V;  // of sqrt(n)(b - b0)
  Eigen::MatrixXd H;  // least squares: White's; empty otherwise
  // The log-likelihood, the residual sum of squares or the GMM objective Q.
  double criterion = 0.0;
  double n = 0.0;

  // What the failure texts and the hand-over files need, made as far as the
  // estimation got.
  Eigen::MatrixXd outerProduct;         // ML, least squares: the average outer product of the derivatives
  Eigen::MatrixXd outerProductInverse;  // its inverse, when NonPositiveInverseDiagonal
  Eigen::MatrixXd derivatives;          // ML, least squares: N x k, the missing-value code where X is not valid
  bool derivativesMade = false;
  Eigen::VectorXd response, residual;  // least squares: N, when the response was made
  bool responseMade = false;
  double tss = 0.0;               // least squares: about the sample mean of Y
  double s2 = 0.0;                // least squares: RSS / (n - k)
  int moments = 0;                // moments: m
  Eigen::MatrixXd momentProduct;  // moments, first stage: A, when singular
  Eigen::MatrixXd weight;         // moments, first stage: W = A^-1
  Eigen::MatrixXd momentSeries;   // moments, second stage: N x (R + m), when it could be made
  bool momentSeriesMade = false;

  int k() const { return static_cast<int>(b.size()); }
  bool converged() const { return ending == IterationEnding::Converged; }
  BoundSide bound(int i) const {  // i from 0
    return static_cast<size_t>(i) < bounds.size() ? bounds[static_cast<size_t>(i)] : BoundSide::Interior;
  }
  bool onBound(int i) const { return bound(i) != BoundSide::Interior; }
  bool interior() const;
  // Only a converged sequence whose estimates are all interior is a success
  // of the iteration, whatever the variance matrix.
  bool iterationSucceeded() const { return converged() && interior(); }
  ParameterInference inference() const { return {b, V, n}; }
  ParameterInference robust() const { return {b, H, n}; }
};

NonlinearEstimate EstimateNonlinearInference(const NonlinearEstimateInputs& in);

}  // namespace tav
