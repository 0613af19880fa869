#include "num/optim/newton.h"

#include <Eigen/Cholesky>
#include <Eigen/QR>
#include <algorithm>
#include <cmath>
#include <limits>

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

// The squared length of the step to next = b - H^-1 g in standard errors:
// n |g' H^-1 g| for a log-likelihood (the information is -n H), and for a
// sum of squares S, whose Gauss-Newton matrix H is 2 J'J / n and whose
// error variance is S / n, n^2 |g' H^-1 g| / (2 S).
double Decrement(const NewtonObjective& objective, const Eigen::VectorXd& b, const Eigen::VectorXd& g,
                 const Eigen::VectorXd& next, double value) {
  const double n = objective.observations, gHg = std::abs(g.dot(next - b));
  if (objective.criterion == NewtonCriterion::LogLikelihood) return n * gHg;
  if (gHg == 0) return 0;
  return value > 0 ? n * n * gHg / (2 * value) : std::numeric_limits<double>::infinity();
}

// n g' J^+ g with J the average outer product of the observations' scores,
// when the objective gives it (0 otherwise): a score test of the point, as
// free of units as the decrement. Where one observation's curvature swamps
// the Hessian (a regressor value far from the rest, whose term's curvature
// fades exponentially as its index grows) the decrement is tiny far from
// the maximum, but the scores of the other observations keep this one large.
double ScoreStatistic(const NewtonObjective& objective, const NewtonDerivatives& d) {
  if (!d.scoreProducts) return 0;
  const Eigen::MatrixXd J = d.scoreProducts();
  if (J.rows() != d.g.size() || J.cols() != d.g.size() || !J.allFinite())
    return std::numeric_limits<double>::infinity();
  const Eigen::VectorXd solved = J.completeOrthogonalDecomposition().solve(d.g);
  const double s = objective.observations * std::abs(d.g.dot(solved));
  return std::isfinite(s) ? s : std::numeric_limits<double>::infinity();
}

// The change of the last step in the measure of the stopping rule: of the
// likelihood for a log-likelihood, of the sum relative to itself for a sum
// of squares.
double RelativeChange(NewtonCriterion criterion, double value, double previous) {
  if (criterion == NewtonCriterion::LogLikelihood) return std::expm1(value - previous);
  if (previous == 0) return value == 0 ? 0 : std::numeric_limits<double>::infinity();
  return (value - previous) / std::abs(previous);
}

// A step's value may fall short of the last one by rounding only.
bool NotLower(NewtonCriterion criterion, double value, double previous) {
  const double slack = 1e-12 * (1 + std::abs(previous));
  return criterion == NewtonCriterion::LogLikelihood ? value >= previous - slack : value <= previous + slack;
}

// Full Newton steps with the exact Hessian from a converged point. A matrix
// that is not negative definite gives no ascent direction, and a point that
// is lower than rounding allows is no step towards the maximum: either ends
// the refinement where it stands.
void RefineWithExactHessian(const NewtonObjective& objective, const NewtonOptions& options, NewtonResult& r) {
  const Eigen::Index K = r.b.size();
  for (int s = 0; s < options.maxRefinementSteps; ++s) {
    const NewtonDerivatives d = objective.exactDerivatives(r.b);
    if (d.status != NumericStatus::Success || !Finite(d, K) || d.movedTo) return;
    if (Eigen::LLT<Eigen::MatrixXd>(-d.H).info() != Eigen::Success) return;
    const NewtonStepResult step = NewtonStep(r.b, d.g, d.H);
    if (step.singular || !step.b.allFinite()) return;
    const NewtonValue v = objective.value(step.b);
    if (v.status != NumericStatus::Success || !std::isfinite(v.value) || v.movedTo) return;
    if (!NotLower(objective.criterion, v.value, r.value)) return;
    const double decrement = Decrement(objective, r.b, d.g, step.b, r.value);
    r.change = LargestChange(r.b, step.b);
    r.b = step.b;
    const double pct = RelativeChange(objective.criterion, v.value, r.value) * 100.0;
    if (std::isfinite(pct)) r.percentChange = pct;
    r.value = v.value;
    r.decrement = decrement;
    ++r.iterations;
    if (decrement < options.refinementTolerance * options.refinementTolerance) return;
  }
}

}  // namespace

NewtonResult MaximizeByNewton(const NewtonObjective& objective, const Eigen::VectorXd& start,
                              const NewtonOptions& options) {
  NewtonResult r;
  r.b = start;
  const Eigen::Index K = start.size();
  if (K < 1 || !objective.value || !objective.derivatives || !(options.tolerance > 0) || options.maxIterations < 1 ||
      !(objective.observations > 0) || !start.allFinite())
    return r;
  auto fail = [&r](IterationEnding stop, NumericStatus failed) {
    r.stop = stop;
    r.status = NumericStatus::NumericalIssue;
    r.failedStatus = failed;
  };
  // An evaluation that gave no usable value ends the run as failed.
  auto failedEvaluation = [&fail](const NewtonValue& v) {
    fail(IterationEnding::EvaluationFailed,
         v.status == NumericStatus::Success ? NumericStatus::NumericalIssue : v.status);
  };
  // The value at b, or false after the run was ended as failed.
  auto evaluate = [&](const Eigen::VectorXd& b) {
    const NewtonValue v = objective.value(b);
    if (v.status == NumericStatus::Success && std::isfinite(v.value)) {
      r.value = v.value;
      return true;
    }
    failedEvaluation(v);
    return false;
  };
  const NewtonCriterion criterion = objective.criterion;
  const double tolerance = options.tolerance;

  if (!evaluate(r.b)) return r;
  double previous = r.value;
  r.change = 0;
  r.percentChange = 100;
  while (true) {
    if (r.iterations >= options.maxIterations) {
      r.stop = IterationEnding::IterationLimit;
      r.status = NumericStatus::NoConvergence;
      return r;
    }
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
      if (!evaluate(r.b)) return r;
      previous = r.value;
    }
    const NewtonStepResult step = NewtonStep(r.b, d.g, d.H);
    if (step.singular) {
      r.singularMatrix = d.H;
      fail(IterationEnding::SingularMatrix, NumericStatus::NumericalIssue);
      return r;
    }
    r.decrement = Decrement(objective, r.b, d.g, step.b, r.value);
    // At the start and at a point the objective moved to, previous is the
    // value there: no step has raised it yet.
    const double squared = tolerance * tolerance;
    if (std::abs(RelativeChange(criterion, r.value, previous)) <= tolerance && r.decrement <= squared &&
        ScoreStatistic(objective, d) <= squared) {
      // The step the rule was checked with is taken when it does not lower
      // the value: it costs one evaluation and squares the distance left.
      const NewtonValue v = objective.value(step.b);
      if (v.status == NumericStatus::Success && std::isfinite(v.value) && !v.movedTo &&
          NotLower(criterion, v.value, r.value)) {
        r.change = LargestChange(r.b, step.b);
        r.b = step.b;
        const double pct = RelativeChange(criterion, v.value, r.value) * 100.0;
        if (std::isfinite(pct)) r.percentChange = pct;
        r.value = v.value;
        ++r.iterations;
      }
      break;
    }
    Eigen::VectorXd next = step.b;
    NewtonValue v = objective.value(next);
    auto evaluated = [&v] { return v.status == NumericStatus::Success && std::isfinite(v.value); };
    // A point the objective moved to ends the step wherever its value lies.
    // The full step may fall short by rounding (near the maximum it does);
    // a halved one must not, or a direction that leads downhill would be
    // followed in steps too short to show it.
    int halvings = 0;
    auto accepted = [&] {
      if (!evaluated()) return false;
      if (v.movedTo) return true;
      if (halvings == 0) return NotLower(criterion, v.value, r.value);
      return criterion == NewtonCriterion::LogLikelihood ? v.value >= r.value : v.value <= r.value;
    };
    for (; halvings < options.maxHalvings && !accepted(); ++halvings) {
      next = r.b + 0.5 * (next - r.b);
      v = objective.value(next);
    }
    if (!evaluated()) {
      failedEvaluation(v);
      return r;
    }
    if (options.maxHalvings > 0 && !accepted()) {
      // No point of the step's direction, down to a tiny fraction of it,
      // is as high as b: the rule was not met at b, and no step leads on.
      r.stop = IterationEnding::IterationLimit;
      r.status = NumericStatus::NoConvergence;
      return r;
    }
    if (v.movedTo) next = *v.movedTo;
    r.change = LargestChange(r.b, next);
    r.b = next;
    // A point the objective moved to is compared with its own value.
    previous = v.movedTo ? v.value : r.value;
    r.value = v.value;
    // An increase beyond the range of exp keeps the last percentage shown.
    const double pct = RelativeChange(criterion, r.value, previous) * 100.0;
    if (std::isfinite(pct)) r.percentChange = pct;
    ++r.iterations;
  }
  r.stop = IterationEnding::Converged;
  r.status = NumericStatus::Success;
  if (objective.exactDerivatives) RefineWithExactHessian(objective, options, r);
  return r;
}

}  // namespace tav
