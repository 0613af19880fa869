#include "num/optim/newton.h"

#include <Eigen/Cholesky>
#include <algorithm>
#include <cmath>

#include "num/linalg/matrix_inversion.h"

namespace tav {

NewtonStepResult NewtonStep(const Eigen::VectorXd& b, const Eigen::VectorXd& g, const Eigen::MatrixXd& H) {
  NewtonStepResult r;
  const Eigen::Index K = b.size();
  if (K < 1 || g.size() != K || H.rows() != K || H.cols() != K) return r;
  const MatrixInversionResult inv = InvertMatrix(H);
  if (inv.singular != 0) return r;
  r.b.resize(K);
  for (Eigen::Index i = 0; i < K; ++i) {
    double s = 0;
    for (Eigen::Index j = 0; j < K; ++j) s += inv.inverse(i, j) * g(j);
    r.b(i) = b(i) - s;
  }
  r.singular = false;
  return r;
}

namespace {

bool Finite(const NewtonDerivatives& d, Eigen::Index K) {
  return d.g.size() == K && d.H.rows() == K && d.H.cols() == K && d.g.allFinite() && d.H.allFinite();
}

double LargestChange(const Eigen::VectorXd& from, const Eigen::VectorXd& to) {
  double change = 0;
  for (Eigen::Index i = 0; i < from.size(); ++i) change = std::max(change, std::abs(to(i) - from(i)));
  return change;
}

// Full Newton steps with the exact Hessian from a converged point. A matrix
// that is not negative definite gives no ascent direction, and a point that
// is lower than rounding allows is no step towards the maximum: either ends
// the refinement where it stands.
void RefineWithExactHessian(const NewtonObjective& objective, const NewtonOptions& options, bool hasValue,
                            double previous, NewtonResult& r) {
  const Eigen::Index K = r.b.size();
  for (int s = 0; s < options.maxRefinementSteps; ++s) {
    const NewtonDerivatives d = objective.exactDerivatives(r.b);
    if (d.status != NumericStatus::Success || !Finite(d, K) || d.movedTo) return;
    if (Eigen::LLT<Eigen::MatrixXd>(-d.H).info() != Eigen::Success) return;
    const NewtonStepResult step = NewtonStep(r.b, d.g, d.H);
    if (step.singular || !step.b.allFinite()) return;
    double value = previous;
    if (hasValue) {
      const NewtonValue v = objective.value(step.b);
      if (v.status != NumericStatus::Success || !std::isfinite(v.value) || v.movedTo) return;
      if (v.value < previous - 1e-12 * (1 + std::abs(previous))) return;
      value = v.value;
    }
    r.change = LargestChange(r.b, step.b);
    r.b = step.b;
    if (hasValue) {
      const double pct = (std::exp(value - previous) - 1.0) * 100.0;
      if (std::isfinite(pct)) r.percentChange = pct;
      previous = value;
      r.value = value;
    }
    ++r.iterations;
    if (r.change < options.refinementTolerance) return;
  }
}

}  // namespace

NewtonResult MaximizeByNewton(const NewtonObjective& objective, const Eigen::VectorXd& start,
                              const NewtonOptions& options) {
  NewtonResult r;
  r.b = start;
  const Eigen::Index K = start.size();
  if (K < 1 || !objective.derivatives || !(options.tolerance > 0) || options.maxIterations < 1 || !start.allFinite())
    return r;
  const bool hasValue = static_cast<bool>(objective.value);
  auto fail = [&r](IterationEnding stop, NumericStatus failed) {
    r.stop = stop;
    r.status = NumericStatus::NumericalIssue;
    r.failedStatus = failed;
  };

  double previous = 0;
  if (hasValue) {
    const NewtonValue v = objective.value(r.b);
    if (v.status != NumericStatus::Success || !std::isfinite(v.value)) {
      fail(IterationEnding::EvaluationFailed,
           v.status == NumericStatus::Success ? NumericStatus::NumericalIssue : v.status);
      return r;
    }
    previous = v.value;
    r.value = v.value;
  }
  r.change = 2 * options.tolerance;
  r.percentChange = 100;
  while (r.change >= options.tolerance && r.iterations < options.maxIterations) {
    if (options.progress) options.progress({r.iterations, r.change, r.percentChange, r.value});
    if (options.cancelled && options.cancelled()) {
      r.stop = IterationEnding::Interrupted;
      r.status = NumericStatus::NoConvergence;
      return r;
    }
    NewtonDerivatives d = objective.derivatives(r.b);
    if (d.status != NumericStatus::Success || !Finite(d, K)) {
      fail(IterationEnding::EvaluationFailed,
           d.status == NumericStatus::Success ? NumericStatus::NumericalIssue : d.status);
      return r;
    }
    if (d.movedTo) {
      // The objective restarted elsewhere: its point replaces b, and the value
      // there is the one the next step is compared with.
      r.b = *d.movedTo;
      if (hasValue) {
        const NewtonValue v = objective.value(r.b);
        if (v.status != NumericStatus::Success || !std::isfinite(v.value)) {
          fail(IterationEnding::EvaluationFailed,
               v.status == NumericStatus::Success ? NumericStatus::NumericalIssue : v.status);
          return r;
        }
        previous = v.value;
        r.value = v.value;
      }
    }
    const NewtonStepResult step = NewtonStep(r.b, d.g, d.H);
    if (step.singular) {
      r.singularMatrix = d.H;
      fail(IterationEnding::SingularMatrix, NumericStatus::NumericalIssue);
      return r;
    }
    Eigen::VectorXd next = step.b;
    double value = previous;
    if (hasValue) {
      NewtonValue v = objective.value(next);
      for (int h = 0; h < options.maxHalvings; ++h) {
        const bool usable = v.status == NumericStatus::Success && std::isfinite(v.value) && v.value >= previous;
        if (usable) break;
        next = r.b + 0.5 * (next - r.b);
        v = objective.value(next);
      }
      if (v.status != NumericStatus::Success || !std::isfinite(v.value)) {
        fail(IterationEnding::EvaluationFailed,
             v.status == NumericStatus::Success ? NumericStatus::NumericalIssue : v.status);
        return r;
      }
      value = v.value;
      if (v.movedTo) next = *v.movedTo;
    }
    const double change = LargestChange(r.b, next);
    r.b = next;
    r.change = change;
    if (hasValue) {
      // The percentage change of the likelihood itself; an increase beyond
      // the range of exp keeps the last one shown.
      const double pct = (std::exp(value - previous) - 1.0) * 100.0;
      if (std::isfinite(pct)) r.percentChange = pct;
      previous = value;
      r.value = value;
    }
    ++r.iterations;
  }
  if (r.iterations >= options.maxIterations) {
    r.stop = IterationEnding::IterationLimit;
    r.status = NumericStatus::NoConvergence;
    return r;
  }
  r.stop = IterationEnding::Converged;
  r.status = NumericStatus::Success;
  if (objective.exactDerivatives) RefineWithExactHessian(objective, options, hasValue, previous, r);
  return r;
}

}  // namespace tav
