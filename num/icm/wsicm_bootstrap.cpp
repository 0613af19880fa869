/*
 * Runs a parametric bootstrap for a GARCH model in which each sample is re-estimated by one step
 * instead of a full fit. The constructor checks the input and derives the variances and their
 * derivatives, PrepareAndTest adds the prepared conditioning series and W0, and only then can
 * Sample give a statistic. PrepareAndTest writes members that Sample reads, so it must have
 * returned before Run starts. Run stores the samples by number and TallyWsicm counts them.
 */
#include "num/icm/wsicm_bootstrap.h"

#include <cmath>
#include <limits>
#include <utility>

#include "num/core/block_pool.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

// The normal numbers of sample d of a run.
class SampleNormals {
 public:
  // One object has to serve both simulations of a sample: a second one with the same seed and d
  // would start the same stream again.
  SampleNormals(uint32_t seed, int d) : uniform_(PieceSeed(seed, static_cast<uint32_t>(d))) {}
  double operator()() { return normal_(uniform_); }

 private:
  ShuffledStream uniform_;
  PolarNormal normal_;
};

}  // namespace

WsicmBootstrap::WsicmBootstrap(Eigen::VectorXd y, GarchWsicmModel model, const WsicmSettings& settings, uint32_t seed)
    : y_(std::move(y)), model_(std::move(model)), settings_(settings), seed_(seed), n_(static_cast<int>(y_.size())) {
  // An early return leaves status_ at InvalidInput. With 5 lags, n = 7 leaves one row and is
  // accepted, while n = 6 leaves none and is refused.
  if (!y_.allFinite() || CheckGarchWsicmModel(model_) != GarchModelFault::None || settings_.lags < 1 ||
      n_ <= settings_.lags + 1)
    return;
  v_ = GarchVariances(y_, model_);
  if (!v_.allFinite() || (v_.array() <= 0).any()) {
    status_ = NumericStatus::NumericalIssue;
    return;
  }
  d_ = VarianceDerivatives(v_, y_, model_);
  status_ = NumericStatus::Success;
}

NumericStatus WsicmBootstrap::PrepareAndTest(BlockPool* pool, std::atomic<int>* rowsDone) {
  if (status_ != NumericStatus::Success) return status_;
  prep_ = PrepareWsicm(y_, settings_, pool, rowsDone);
  if (prep_.status != NumericStatus::Success) return status_ = prep_.status;
  SampleNormals normal(seed_, 0);
  const Eigen::VectorXd simulated = SimulateGarchSample(v_, model_.mu, normal);
  w0_ = WsicmStatistic(prep_, y_, simulated, pool);
  // A W0 that is not finite also blocks the bootstrap, because Sample checks status_ first.
  if (!std::isfinite(w0_)) status_ = NumericStatus::NumericalIssue;
  return status_;
}

double WsicmBootstrap::Sample(int d) const {
  constexpr double kLeftOut = std::numeric_limits<double>::quiet_NaN();
  // status_ is Success from the constructor on, so it does not show by itself that the
  // conditioning series is prepared; hence the second test.
  if (status_ != NumericStatus::Success || prep_.status != NumericStatus::Success) return kLeftOut;
  SampleNormals normal(seed_, d);
  const Eigen::VectorXd ystar = SimulateGarchSample(v_, model_.mu, normal);
  const QuasiNewtonOutcome step = QuasiNewtonStep(GarchScores(ystar, d_, v_, model_.mu), model_);
  if (step.status != NumericStatus::Success || CheckGarchWsicmModel(step.model) != GarchModelFault::None)
    return kLeftOut;
  const Eigen::VectorXd vstar = GarchVariances(y_, step.model);
  if (!vstar.allFinite() || (vstar.array() <= 0).any()) return kLeftOut;
  // normal carries on where the simulation of Y* stopped, so the two samples do not share their
  // numbers.
  const Eigen::VectorXd ystarstar = SimulateGarchSample(vstar, step.model.mu, normal);
  const double w = WsicmStatistic(prep_, ystar, ystarstar);
  return std::isfinite(w) ? w : kLeftOut;
}

void WsicmBootstrap::Run(int samples, BlockPool* pool, const std::atomic<bool>* stop, std::vector<double>& w,
                         std::vector<std::atomic<int>>& state) const {
  auto one = [&](int block, int) {
    const int d = block + 1;
    // Tested only before a sample starts; one already running is finished and recorded.
    if (stop && stop->load(std::memory_order_relaxed)) {
      state[static_cast<std::size_t>(d)].store(static_cast<int>(WsicmSampleState::Skipped), std::memory_order_release);
      return;
    }
    // NaN is how Sample reports a sample left out, and the state below is chosen from it.
    const double value = Sample(d);
    w[static_cast<std::size_t>(d)] = value;
    state[static_cast<std::size_t>(d)].store(
        static_cast<int>(std::isfinite(value) ? WsicmSampleState::Done : WsicmSampleState::LeftOut),
        std::memory_order_release);
  };
  if (pool != nullptr) {
    pool->Run(samples, one);
  } else {
    for (int b = 0; b < samples; ++b) one(b, 0);
  }
}

// With w0 = 2 and the samples 3, left out, 1, pending, 5, the count stops at the pending one:
// finished 3, used 2, leftOut 1, exceeding 1, a p-value of 0.5.
WsicmTally TallyWsicm(double w0, const std::vector<double>& w, const std::vector<std::atomic<int>>& state) {
  WsicmTally tally;
  for (std::size_t d = 1; d < state.size() && d < w.size(); ++d) {
    const int s = state[d].load(std::memory_order_acquire);
    if (s == static_cast<int>(WsicmSampleState::Done)) {
      ++tally.used;
      if (w[d] > w0) ++tally.exceeding;
    } else if (s == static_cast<int>(WsicmSampleState::LeftOut)) {
      ++tally.leftOut;
    } else {
      break;
    }
    ++tally.finished;
  }
  return tally;
}

}  // namespace tav
