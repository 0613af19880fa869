#include "num/nonlinear/nonlinear_objective.h"

#include <cmath>
#include <utility>

namespace tav {
namespace {

ModelValueResult Rejected(ModelValueResult r = ModelValueResult()) {
  r.value = kFailedObjective;
  if (r.status == NumericStatus::Success) r.status = NumericStatus::NumericalIssue;
  return r;
}

}  // namespace

bool WithinBounds(std::span<const double> b, std::span<const double> lower, std::span<const double> upper) {
  if (lower.size() < b.size() || upper.size() < b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (!(lower[i] <= b[i] && b[i] <= upper[i])) return false;
  return true;
}

NonlinearObjective::NonlinearObjective(NonlinearObjectiveInputs inputs)
    : in_(std::move(inputs)),
      ws_(1, ModelWorkspace(in_.program)),
      moments_(in_.program.momentCount),
      sum_(in_.program.momentCount) {}

ModelValueResult NonlinearObjective::Sum(std::span<const double> b, ObjectiveKind kind) {
  const int workers = in_.workers > 0 ? in_.workers : BlockPool::DefaultWorkers();
  if (workers <= 1 || in_.data.rows() <= kObjectiveBlockRows)
    return EvaluateObjective(in_.program, in_.data, b, kind, in_.options, ws_.front());
  if (!pool_) {
    pool_ = std::make_unique<BlockPool>(workers);
    ws_.resize(static_cast<size_t>(pool_->Workers()), ModelWorkspace(in_.program));
  }
  return EvaluateObjective(in_.program, in_.data, b, kind, in_.options, ws_, *pool_);
}

ModelValueResult NonlinearObjective::Evaluate(std::span<const double> b) {
  if (!WithinBounds(b, in_.lower, in_.upper)) return Rejected();
  ModelValueResult r;
  switch (in_.mode) {
    case ObjectiveMode::None:
      return r;
    case ObjectiveMode::Moments:
      return Moments(b);
    case ObjectiveMode::NegativeLogLikelihood:
      r = Sum(b, ObjectiveKind::SumOfValues);
      if (r.status != NumericStatus::Success) return Rejected(r);
      r.value = -r.value;
      return r;
    case ObjectiveMode::SumOfSquares:
      r = Sum(b, ObjectiveKind::SumOfSquares);
      if (r.status != NumericStatus::Success) return Rejected(r);
      return r;
  }
  return Rejected();
}

ModelValueResult NonlinearObjective::Moments(std::span<const double> b) {
  const Eigen::Index m = in_.program.momentCount;
  const Eigen::Index n = in_.data.rows();
  ModelValueResult invalid;
  invalid.status = NumericStatus::InvalidInput;
  if (m < 1 || n < 1) return Rejected(invalid);
  if (in_.weight.size() != 0 && (in_.weight.rows() != m || in_.weight.cols() != m)) return Rejected(invalid);
  sum_.setZero();
  for (Eigen::Index t = 1; t <= n; ++t) {
    ModelValueResult r =
        EvaluateModelRecords(in_.program, in_.data, static_cast<int>(t), b, true,
                             std::span<double>(moments_.data(), static_cast<size_t>(m)), in_.options, ws_.front());
    if (r.status != NumericStatus::Success) return Rejected(r);
    sum_ += moments_;
  }
  const Eigen::VectorXd g = sum_ / static_cast<double>(n);
  const double q = in_.weight.size() == 0 ? g.squaredNorm() : g.dot(in_.weight * g);
  ModelValueResult r;
  if (!std::isfinite(q)) {
    r.failure.kind = EvaluationFailureKind::NotFinite;
    return Rejected(r);
  }
  r.value = q;
  return r;
}

}  // namespace tav
