#pragma once
// The WSICM test of a constant-mean GARCH model with its parametric
// bootstrap. The statistic W0 compares the observed series Y with one sample
// simulated from the estimated model; bootstrap sample d draws Y* from the
// estimated model, re-estimates the model on it by one quasi-Newton step
// (scores of Y* with the variances and derivatives of the observed series),
// simulates Y** from the updated model's variances on Y, and takes W(d) of
// Y* against Y**, always conditioning on Y. The p-value is the share of the
// W(d) strictly above W0.
//
// Random numbers: the sample of W0 (number 0) and each bootstrap sample d
// draw from a shuffled uniform stream of their own, seeded by the run's seed
// and the sample's number (num/random/uniform_random.h: ShuffledStream,
// PieceSeed), with polar normal numbers over it. A bootstrap sample
// therefore draws the same numbers whichever thread runs it and whenever,
// and the p-value after d samples is the same on any number of threads.
//
// A sample whose step cannot be taken (a singular outer product of the
// scores) or whose updated model has no stationary start-up variance
// (gamma(1) + ... + gamma(q) >= 1) or gives a statistic that is not finite is
// left out of the p-value and counted.
#include <Eigen/Core>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "num/icm/garch_wsicm_model.h"
#include "num/icm/wsicm_statistic.h"

namespace tav {

class BlockPool;

enum class WsicmSampleState : int { Pending = 0, Done = 1, LeftOut = 2, Skipped = 3 };

// The fixed part of one test: the observed series, the model, its
// variances and derivatives, and the prepared conditioning series.
class WsicmBootstrap {
 public:
  // The series must be finite and the model pass CheckGarchWsicmModel; the
  // statistic needs n > Ln + 1. status() says whether the test can run.
  WsicmBootstrap(Eigen::VectorXd y, GarchWsicmModel model, const WsicmSettings& settings, uint32_t seed);

  // Prepares the conditioning series and computes W0 (sample 0), sharing
  // rows out over the pool when given; rowsDone counts the prepared rows.
  NumericStatus PrepareAndTest(BlockPool* pool = nullptr, std::atomic<int>* rowsDone = nullptr);
  NumericStatus status() const { return status_; }
  double W0() const { return w0_; }
  int Rows() const { return n_ - settings_.lags - 1; }

  // Bootstrap sample d >= 1 on the calling thread: its statistic, or NaN
  // when it is left out.
  double Sample(int d) const;

  // Samples 1..B over the pool (or on the calling thread): W[d] and
  // state[d] are written for each sample as it finishes (state last, with
  // release order, so a reader that sees Done may read W[d]). Samples not yet
  // started when *stop turns true are marked Skipped. Both vectors need
  // B + 1 elements.
  void Run(int samples, BlockPool* pool, const std::atomic<bool>* stop, std::vector<double>& w,
           std::vector<std::atomic<int>>& state) const;

 private:
  Eigen::VectorXd y_;
  GarchWsicmModel model_;
  WsicmSettings settings_;
  uint32_t seed_;
  int n_ = 0;
  NumericStatus status_ = NumericStatus::InvalidInput;
  Eigen::VectorXd v_;
  Eigen::MatrixXd d_;
  WsicmPreparation prep_;
  double w0_ = 0;
};

// What the finished samples 1..k say, k the longest run of samples from 1
// on that are all finished (Done or LeftOut): a run stopped at k gives the
// same as a run of k samples.
struct WsicmTally {
  int finished = 0;   // k
  int used = 0;       // of them Done
  int leftOut = 0;    // of them LeftOut
  int exceeding = 0;  // of the used, W(d) > W0
  double pValue() const { return used > 0 ? static_cast<double>(exceeding) / used : 0.0; }
};
WsicmTally TallyWsicm(double w0, const std::vector<double>& w, const std::vector<std::atomic<int>>& state);

}  // namespace tav
