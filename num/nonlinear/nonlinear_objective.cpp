#include "num/nonlinear/nonlinear_objective.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace tav {
namespace {

// The sums of a large sample take every processor the process may use, up
// to one for each block of the largest samples the data sets hold: a
// probit's evaluations come one after another, each waiting for its
// slowest block, so more threads shorten each one while the blocks go
// round; the timing of the teams below falls back to fewer threads on a
// machine busy with other work.
constexpr int kMostWorkers = 32;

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

void NonlinearObjective::Team::Record(double sumSeconds) {
  // The median of the last few sums, the lower middle one of an even count:
  // a thread that the system set aside for a moment makes one sum slow, and
  // one such sum must not send the next hundreds to a slower team, while a
  // machine that has become busy shows in most of the last sums at once.
  recent[next] = sumSeconds;
  next = (next + 1) % recent.size();
  count = std::min(count + 1, recent.size());
  // The places not filled yet sort last.
  std::array<double, kRecentSums> sorted = recent;
  std::fill(sorted.begin() + static_cast<std::ptrdiff_t>(count), sorted.end(), std::numeric_limits<double>::infinity());
  std::sort(sorted.begin(), sorted.end());
  seconds = sorted[(count - 1) / 2];
}

bool NonlinearObjective::Faster(size_t a, size_t b) const {
  // The teams stand in order of size. A smaller team replaces a larger one
  // only when it is clearly faster: on a busy machine the larger team is
  // slower by far more than the margin, while on a quiet one the two come
  // close and the larger gains as the run goes on.
  constexpr double kClearlyFaster = 0.85;
  return teams_[a].seconds < (a < b ? kClearlyFaster : 1.0) * teams_[b].seconds;
}

size_t NonlinearObjective::ChooseTeam() {
  // Each team's first sums, the fastest then in use. Another team is tried
  // now and then for a few sums in a row (those it needs to wake up, then
  // as many as its time is the median of), and then the team in use for as
  // many again, so that the two times that decide whether to change were
  // both taken just now: a machine's moments of other work (a few
  // milliseconds in which every sum is slow) then seldom fall on one of
  // them alone. A team that took r times as long as the one in use is tried
  // r^2 times as seldom, so that the trials of a slow team (one thread
  // beside fifteen) cost little of the fast team's time, while a team that
  // was nearly as fast is tried about as often as a fast one. A team in use
  // that has become slower than another team's last time has that team
  // tried at once, not taken on its old time.
  constexpr long kProbeInterval = 256;
  constexpr double kLongestWait = 64;
  constexpr int kProbeSums = kWarmingSums + static_cast<int>(Team::kRecentSums);
  if (probeLeft_ > 0) {
    --probeLeft_;
    return probed_;
  }
  for (size_t i = 0; i < teams_.size(); ++i)
    if (teams_[i].count < Team::kRecentSums) return i;
  const auto nextTrial = [&](size_t i) {
    const double ratio = teams_[inUse_].seconds > 0.0 ? teams_[i].seconds / teams_[inUse_].seconds : 1.0;
    return sums_ +
           static_cast<long>(std::clamp(ratio * ratio, 1.0, kLongestWait) * static_cast<double>(kProbeInterval));
  };
  if (!chosen_) {
    // The first times count as the teams' first trials.
    inUse_ = teams_.size() - 1;
    for (size_t i = inUse_; i-- > 0;)
      if (Faster(i, inUse_)) inUse_ = i;
    for (size_t i = 0; i < teams_.size(); ++i) teams_[i].dueAt = nextTrial(i);
    chosen_ = true;
  }
  if (checkLeft_ > 0) {
    // The team in use again after a trial; then the decision.
    if (--checkLeft_ == 0 && Faster(probed_, inUse_)) inUse_ = probed_;
    return inUse_;
  }
  const auto tryTeam = [&](size_t i) {
    teams_[i].triedAt = sums_;
    teams_[i].dueAt = nextTrial(i);
    probed_ = i;
    probeLeft_ = kProbeSums - 1;
    checkLeft_ = kProbeSums + 1;
    return i;
  };
  for (size_t i = 0; i < teams_.size(); ++i)
    if (i != inUse_ && Faster(i, inUse_) && sums_ - teams_[i].triedAt >= kProbeInterval) return tryTeam(i);
  if (teams_.size() > 1 && sums_ % kProbeInterval == 0) {
    for (size_t step = 1; step <= teams_.size(); ++step) {  // the one tried last comes last
      const size_t i = (probed_ + step) % teams_.size();
      if (i == inUse_ || teams_[i].dueAt > sums_) continue;
      return tryTeam(i);
    }
  }
  return inUse_;
}

ModelValueResult NonlinearObjective::Sum(std::span<const double> b, ObjectiveKind kind) {
  if (in_.data.rows() <= kObjectiveBlockRows || in_.workers == 1)
    return EvaluateObjective(in_.program, in_.data, b, kind, in_.options, ws_.front());
  if (teams_.empty()) {
    const int most = in_.workers > 0 ? in_.workers : BlockPool::DefaultWorkers(kMostWorkers);
    if (in_.workers > 0) {
      teams_.emplace_back(most);
    } else {
      teams_.emplace_back(1);
      if (most >= 4) teams_.emplace_back(most / 2);
      if (most >= 2) teams_.emplace_back(most);
    }
  }
  ++sums_;
  const size_t chosen = ChooseTeam();
  if (lastTeam_ < teams_.size() && lastTeam_ != chosen && teams_[lastTeam_].pool) teams_[lastTeam_].pool->Rest();
  Team& team = teams_[chosen];
  if (team.workers > 1 && !team.pool) {
    team.pool = std::make_unique<BlockPool>(team.workers);
    if (ws_.size() < static_cast<size_t>(team.pool->Workers()))
      ws_.resize(static_cast<size_t>(team.pool->Workers()), ModelWorkspace(in_.program));
  }
  const auto start = std::chrono::steady_clock::now();
  const ModelValueResult r = team.pool ? EvaluateObjective(in_.program, in_.data, b, kind, in_.options, ws_, *team.pool)
                                       : EvaluateObjective(in_.program, in_.data, b, kind, in_.options, ws_.front());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The first sums of a team after another team's are not timed: its
  // threads may have gone to sleep meanwhile, and on a virtual machine
  // their processors take several sums to come back to speed, which would
  // leave a team that is seldom tried looking slow for good.
  streak_ = chosen == lastTeam_ ? streak_ + 1 : 1;
  lastTeam_ = chosen;
  if (streak_ > kWarmingSums) team.Record(seconds);
  return r;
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
