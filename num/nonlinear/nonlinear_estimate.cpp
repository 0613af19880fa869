/*
 * Turns a finished simplex solution into variance matrices, or into the weight matrix of the next
 * GMM round. EstimateNonlinearInference first fills what every mode shares (ending, estimates,
 * bounds) and then passes the one result by reference to Likelihood, LeastSquares or Moments.
 * These write into it stage by stage and stop at the first failure, so whatever was made before
 * stays readable beside the failure code. The estimates must be in the result before a mode runs,
 * because k() is the size of r.b.
 */
#include "num/nonlinear/nonlinear_estimate.h"

#include <algorithm>
#include <cmath>

#include "num/nonlinear/gmm_moments.h"
#include "num/nonlinear/nonlinear_inference.h"

namespace tav {
namespace {

using Failure = NonlinearEstimateFailure;

// Touches only the failure and the status, so partial results survive. The default status suits
// numerical failures; callers that reject their input pass InvalidInput.
NonlinearEstimate& Fail(NonlinearEstimate& r, Failure failure, NumericStatus status = NumericStatus::NumericalIssue) {
  r.failure = failure;
  r.status = status;
  return r;
}

NonlinearEstimate& Succeed(NonlinearEstimate& r) {
  r.failure = Failure::None;
  r.status = NumericStatus::Success;
  return r;
}

bool SeriesFit(const NonlinearEstimateInputs& in) {
  return in.x.cols() == in.model.program.initialVariables && static_cast<size_t>(in.x.rows()) == in.flags.size();
}

// The derivatives of the model value at every observation, and their
// average outer product inverted; false after a failure.
bool OuterProductVariance(const NonlinearEstimateInputs& in, NonlinearEstimate& r, ModelWorkspace& ws) {
  DerivativeSeries d = ModelValueDerivatives(in.model.program, in.model.data, in.x, in.flags, in.b, in.missingCode,
                                             in.model.options, ws);
  if (d.status != NumericStatus::Success) {
    r.evaluation = d.failure;
    r.observation = d.observation;
    Fail(r, Failure::DerivativesFailed, d.status);
    return false;
  }
  // Stored before the inversion is tried, so the derivatives and their outer product remain in the
  // result when it fails.
  r.derivatives = std::move(d.values);
  r.derivativesMade = true;
  r.outerProduct = AverageOuterProduct(r.derivatives, in.flags);
  OuterProductInverse inverse = InvertOuterProduct(r.outerProduct);
  if (inverse.failure == VarianceFailure::Singular) {
    Fail(r, Failure::SingularOuterProduct);
    return false;
  }
  // The inverse goes to outerProductInverse here and V stays empty, so a refused matrix can't pass
  // for a variance. The position is that of the last bad diagonal entry.
  if (inverse.failure == VarianceFailure::NonPositiveDiagonal) {
    r.position = inverse.position;
    r.outerProductInverse = std::move(inverse.inverse);
    Fail(r, Failure::NonPositiveInverseDiagonal);
    return false;
  }
  r.V = std::move(inverse.inverse);
  return true;
}

void Likelihood(const NonlinearEstimateInputs& in, NonlinearEstimate& r) {
  r.n = static_cast<double>(in.model.data.rows());
  // The simplex minimised the negative log-likelihood, so a minimum of 120.5 is reported as
  // -120.5.
  r.criterion = -in.objective;
  if (!(r.k() < r.n)) {
    Fail(r, Failure::NotEnoughObservations, NumericStatus::InvalidInput);
    return;
  }
  if (!SeriesFit(in)) {
    Fail(r, Failure::SeriesMismatch, NumericStatus::InvalidInput);
    return;
  }
  ModelWorkspace ws(in.model.program);
  if (OuterProductVariance(in, r, ws)) Succeed(r);
}

void LeastSquares(const NonlinearEstimateInputs& in, NonlinearEstimate& r) {
  if (!SeriesFit(in) || in.y.size() != in.x.rows()) {
    Fail(r, Failure::SeriesMismatch, NumericStatus::InvalidInput);
    return;
  }
  // Here n counts the observations with flag c, not the rows of x, so it has to be known before k
  // is compared with it.
  const SampleSumOfSquares tss = TotalSumOfSquares(in.y, in.flags);
  r.n = tss.n;
  r.tss = tss.tss;
  // Keeps the divisor n - k of s2 at 1 or more: k = 3 passes with n = 4 and is refused with n = 3.
  if (r.k() >= tss.n) {
    Fail(r, Failure::NotEnoughObservations, NumericStatus::InvalidInput);
    return;
  }
  ModelWorkspace ws(in.model.program);
  ResponseAndResidual fit = NonlinearResponse(in.model.program, in.model.data, in.x, in.y, in.flags, in.b,
                                              in.missingCode, in.model.options, ws);
  if (fit.status != NumericStatus::Success) {
    r.evaluation = fit.failure;
    r.observation = fit.observation;
    Fail(r, Failure::ResponseFailed, fit.status);
    return;
  }
  r.response = std::move(fit.response);
  r.residual = std::move(fit.residual);
  r.responseMade = true;
  // The sum of squares comes from the residuals just made, not from in.objective.
  r.criterion = fit.rss;
  if (!OuterProductVariance(in, r, ws)) return;
  const Eigen::MatrixXd scaled = AverageScaledOuterProduct(r.derivatives, r.residual, in.flags);
  // Until this call r.V holds the plain inverse of the average outer product; the lines below
  // replace it with s2 times that inverse. With RSS 20, n 12 and k 2, s2 is 2.
  LeastSquaresVariances v = NonlinearLeastSquaresVariances(r.V, scaled, fit.rss, r.n, r.k());
  r.s2 = v.s2;
  r.V = std::move(v.V);
  r.H = std::move(v.H);
  // Row by row, the standard variance before White's.
  const ParameterInference standard = r.inference(), robust = r.robust();
  // Both matrices are checked for one parameter before the next, so a bad H(1, 1) is reported
  // ahead of a bad V(2, 2).
  for (int i = 0; i < r.k(); ++i) {
    r.position = i + 1;
    if (!standard.hasTValue(i)) {
      Fail(r, Failure::NonPositiveVariance);
      return;
    }
    if (!robust.hasTValue(i)) {
      Fail(r, Failure::NonPositiveRobustVariance);
      return;
    }
  }
  // The loop leaves k here; a successful result carries no failing parameter.
  r.position = 0;
  Succeed(r);
}

void Moments(const NonlinearEstimateInputs& in, NonlinearEstimate& r) {
  const ModelProgram& program = in.model.program;
  r.n = static_cast<double>(in.model.data.rows());
  r.moments = program.momentCount;
  r.criterion = in.objective;
  if (!(r.k() < r.n)) {
    Fail(r, Failure::NotEnoughObservations, NumericStatus::InvalidInput);
    return;
  }
  ModelWorkspace ws(program);
  // The first round ends inside this branch, with W on success and V left empty.
  if (in.gmmRound <= 1) {
    WeightMatrixResult w = SecondStageWeightMatrix(program, in.model.data, in.b, in.model.options, ws);
    if (w.singular) {
      r.evaluation = w.failure;
      // Without a matrix A an m x m zero matrix stands in, so momentProduct has entries to show
      // whenever m is above 0.
      r.momentProduct = w.A.size() > 0 ? std::move(w.A) : Eigen::MatrixXd::Zero(r.moments, r.moments);
      Fail(r, Failure::SingularMomentProduct);
      return;
    }
    r.weight = std::move(w.W);
    Succeed(r);
    return;
  }
  GmmVarianceResult v = GmmVarianceMatrix(program, in.model.data, in.b, in.model.weight, in.model.options, ws);
  if (v.evaluationFailed) {
    r.evaluation = v.failure;
    Fail(r, Failure::MomentEvaluationFailed, v.status);
    return;
  }
  if (v.singular) {
    Fail(r, Failure::SingularGmmVariance);
    return;
  }
  r.V = std::move(v.V);
  const ParameterInference inference = r.inference();
  for (int i = 0; i < r.k(); ++i)
    if (!inference.hasTValue(i)) {
      r.position = i + 1;
      Fail(r, Failure::NonPositiveVariance);
      return;
    }
  // The moment series are handed over where they can be made; the estimate
  // stands without them.
  if (in.x.rows() > 0 && static_cast<size_t>(in.x.rows()) == in.flags.size()) {
    MomentSeriesResult m =
        MomentSeries(program, in.model.data, in.x, in.flags, in.b, in.missingCode, in.model.options, ws);
    // A failure here is not recorded; momentSeriesMade just stays false.
    if (m.status == NumericStatus::Success) {
      r.momentSeries = std::move(m.values);
      r.momentSeriesMade = true;
    }
  }
  Succeed(r);
}

}  // namespace

IterationEnding EstimateEndingOf(IterationEnding stop, bool converged) {
  // The sequence's verdict outranks the last run's: Flat with converged true gives Converged.
  if (converged) return IterationEnding::Converged;
  switch (stop) {
    case IterationEnding::Interrupted:
    case IterationEnding::Flat:
    case IterationEnding::FlatDirection:
    case IterationEnding::EvaluationFailed:
      return stop;
    case IterationEnding::InvalidInput:
    case IterationEnding::SingularMatrix:
      return IterationEnding::EvaluationFailed;
    // The reverse case, Converged with converged false, ends as IterationLimit.
    case IterationEnding::Converged:  // a converged run the sequence did not settle on
    case IterationEnding::StillImproving:
    case IterationEnding::OnBound:
    case IterationEnding::IterationLimit:
      break;
  }
  return IterationEnding::IterationLimit;
}

bool NonlinearEstimate::interior() const {
  // True for an empty list as well.
  return std::all_of(bounds.begin(), bounds.end(), [](BoundSide s) { return s == BoundSide::Interior; });
}

NonlinearEstimate EstimateNonlinearInference(const NonlinearEstimateInputs& in) {
  NonlinearEstimate r;
  r.mode = in.model.mode;
  r.firstGmmStage = in.model.mode == ObjectiveMode::Moments && in.gmmRound <= 1;
  r.ending = EstimateEndingOf(in.stop, in.converged);
  const int k = static_cast<int>(in.b.size());
  r.b = Eigen::Map<const Eigen::VectorXd>(in.b.data(), k);
  r.lower = in.model.lower;
  r.upper = in.model.upper;
  // Bounds count only when both lists have one entry per parameter; otherwise every estimate is
  // taken as interior.
  const bool bounded = in.model.lower.size() == in.b.size() && in.model.upper.size() == in.b.size();
  if (bounded && in.model.mode != ObjectiveMode::None) {
    NonlinearObjective objective(in.model);
    const SimplexObjective f = [&](std::span<const double> b) { return objective(b); };
    // The objective is evaluated afresh at the estimates, so the values compared at estimate and
    // bound come from the same function.
    r.bounds = SimplexBoundSides(f, in.b, f(in.b), in.model.lower, in.model.upper, in.r, {}, kFailedObjective);
  } else {
    r.bounds.assign(in.b.size(), BoundSide::Interior);
  }
  // Comes after the shared fields, so even a refused input reports its ending.
  if (k == 0) return Fail(r, Failure::InvalidInput, NumericStatus::InvalidInput);
  switch (in.model.mode) {
    case ObjectiveMode::NegativeLogLikelihood:
      Likelihood(in, r);
      break;
    case ObjectiveMode::SumOfSquares:
      LeastSquares(in, r);
      break;
    case ObjectiveMode::Moments:
      Moments(in, r);
      break;
    case ObjectiveMode::None:
      return Fail(r, Failure::InvalidInput, NumericStatus::InvalidInput);
  }
  return r;
}

}  // namespace tav
