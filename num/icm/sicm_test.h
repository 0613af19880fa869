#pragma once
// The simulated integrated conditional moment (SICM) test of a discrete
// model estimated by maximum likelihood (logit, probit, Poisson, negative
// binomial and binomial logit; num/discrete/discrete_models.h).
//
// The statistic S(c) compares the empirical characteristic function of
// (G(y), Z) with that of (G(y~), Z), y~ drawn from the estimated model: with
// psi(x) = IcmKernelFactor(c x), sin(c x)/(c x) (1 for |c x| < 1e-5),
//   S(c) = [ sum_t (1 - psi(b_t - a_t))
//          + sum_{i<j} w_ij (psi(a_i - a_j) + psi(b_i - b_j) - psi(a_i - b_j) - psi(b_i - a_j)) ] / n,
//   w_ij = prod_l psi(Z_il - Z_jl),
// where a and b are y and y~ mapped by arctan((. - m)/s) with the mean and
// standard deviation (divisor n - 1) of y. The reported statistic is the
// maximum over a grid of c.
//
// The parametric bootstrap: replication r draws y* at the estimates b0,
// re-estimates the model on y* by Newton iteration from b0 (the discrete
// models' own log-likelihood and derivatives on the one Newton driver),
// draws y** at the re-estimate and takes the statistics of y* against y**.
// The p-value of each c (and of the maximum) is the share of replications
// whose statistic is strictly larger than the data's.
//
// Random numbers: the data's simulated y~ (number 0) and each replication r
// draw from a shuffled uniform stream of their own (PieceSeed(seed, r)), so
// a replication gives the same numbers on whichever thread and whenever it
// runs: the p-values after r replications do not depend on the number of
// threads.
//
// A replication whose y* is constant cannot be standardized: it is left out
// of the p-values and counted. A replication whose re-estimation fails (a
// singular matrix, the iteration limit) ends the bootstrap there: the
// results are those of the replications before it.
#include <Eigen/Core>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/discrete/discrete_models.h"
#include "num/random/uniform_random.h"

namespace tav {

class BlockPool;

// The five models the test covers.
bool IsSicmModel(DiscreteModel model);

// b is the vector CATFIT reports: for the negative binomial model, whose y
// counts the failures before the m-th success, the success probability is
// 1/(1 + exp(x'b)) and the mean m exp(x'b).
struct SicmModel {
  DiscreteModel model = DiscreteModel::Logit;
  Eigen::MatrixXd X;  // n x k, the covariates of the estimation in file order
  int m = 1;          // the negative binomial parameter
  int trials = 1;     // the binomial logit's number of trials: the range of the shifted y
};

// The logistic distribution function kept within [1e-6, 1 - 1e-6].
double ClippedLogisticCdf(double u);
// The standard normal distribution function; a value that rounds to 0 or 1
// becomes 1e-6 or 1 - 1e-6, every other value is kept.
double ClippedNormalCdf(double x);

// One draw of y for every observation at b. The probabilities are clipped
// as above; a Poisson mean exp(x'b) that is not a finite number a count can
// hold gives no draw: ok is false and routine names the draw that refused.
struct [[nodiscard]] SicmDraw {
  bool ok = false;
  std::string routine;  // when !ok: "PoissonRnd(lambda)" and the like
  Eigen::VectorXd y;
};
SicmDraw SimulateSicmY(const SicmModel& model, const Eigen::VectorXd& b, ShuffledStream& u);

// The conditioning variables: each column x of X mapped by
// arctan((x - m)/s), m its mean and s its standard deviation (divisor
// n - 1). A constant column (s = 0) cannot be mapped: constantColumn names
// the first (from 0), and Z is then empty.
struct SicmConditioning {
  Eigen::MatrixXd Z;
  int constantColumn = -1;
};
SicmConditioning SicmConditioningVariables(const Eigen::MatrixXd& X);

// Maps a and b by arctan((. - m)/s), m and s the mean and standard deviation
// (divisor n - 1) of a. False, and nothing changed, when a has fewer than two
// values or is constant.
bool ArctanStandardize(Eigen::VectorXd& a, Eigen::VectorXd& b);

// The statistics over a grid of c for one set of conditioning variables Z
// (n x kz; kz may be 0). The weights w_ij of every c are formed once and
// kept when they take at most weightBytes; otherwise each statistic forms
// them again.
class SicmStatistics {
 public:
  SicmStatistics(const Eigen::MatrixXd& Z, std::vector<double> c, std::size_t weightBytes = std::size_t{512} << 20);
  // S(c(1)), ..., S(c(nc)) and their maximum, of vectors already standardized.
  Eigen::VectorXd Compute(const Eigen::VectorXd& a, const Eigen::VectorXd& b) const;
  // One S(c), Z's weights formed on the spot.
  static double Single(const Eigen::VectorXd& a, const Eigen::VectorXd& b, const Eigen::MatrixXd& Z, double c);
  int Grid() const { return static_cast<int>(c_.size()); }

 private:
  double One(const Eigen::VectorXd& a, const Eigen::VectorXd& b, int ic) const;
  Eigen::MatrixXd Z_;
  std::vector<double> c_;
  std::vector<std::vector<double>> weights_;  // per c, the pairs i < j row by row; empty when not kept
};

// The maximum likelihood estimate of the model on y by Newton iteration from
// start: Success when the driver's stopping rule (num/optim/newton.h) was met
// within the limit; NoConvergence at the limit; NumericalIssue after a singular
// matrix or a failed evaluation.
struct [[nodiscard]] SicmReestimate {
  NumericStatus status = NumericStatus::InvalidInput;
  IterationEnding stop = IterationEnding::InvalidInput;
  Eigen::VectorXd b;
  int iterations = 0;
};
SicmReestimate ReestimateSicmModel(const SicmModel& model, const Eigen::VectorXd& y, const Eigen::VectorXd& start,
                                   double tolerance, int limit);

enum class SicmReplicationState : int {
  Pending = 0,
  Done = 1,
  ConstantY = 2,       // y* constant: left out
  NotReestimated = 3,  // the re-estimation failed: the bootstrap ends before it
  InvalidDraw = 4,     // a draw refused its argument: the bootstrap ends before it
  Skipped = 5,         // not run (stopped, or after a replication that ended the bootstrap)
};

struct SicmReplication {
  SicmReplicationState state = SicmReplicationState::Pending;
  Eigen::VectorXd S;  // nc + 1 statistics when Done
  SicmReestimate reestimate;
  std::string routine;  // InvalidDraw: the draw that refused
};

class SicmBootstrap {
 public:
  // y: the data's (shifted) dependent variable; Z the transformed
  // conditioning variables; b0 the estimates.
  SicmBootstrap(SicmModel model, Eigen::VectorXd y, const Eigen::MatrixXd& Z, Eigen::VectorXd b0, std::vector<double> c,
                uint32_t seed, double tolerance = 1e-4, int limit = 1000);

  // The data's statistics (nc + 1 values); ok false when y is constant or
  // the draw refused (routine says which).
  struct Actual {
    bool ok = false;
    bool constantY = false;
    std::string routine;
    Eigen::VectorXd S;
  };
  Actual ComputeActual() const;

  SicmReplication Replicate(int r) const;

  // Replications 1..B over the pool (or on the calling thread) into out[r]
  // (out needs B + 1 elements; state is written last, with release order).
  // Once *stop is true, or a replication ends the bootstrap, the
  // replications not yet started are Skipped.
  void Run(int replications, BlockPool* pool, const std::atomic<bool>* stop, std::vector<SicmReplication>& out,
           std::vector<std::atomic<int>>& state) const;

  int Grid() const { return statistics_.Grid(); }

 private:
  SicmModel model_;
  Eigen::VectorXd y_, b0_;
  SicmStatistics statistics_;
  uint32_t seed_;
  double tolerance_;
  int limit_;
};

// What replications 1..r say, r the longest run from 1 on that all finished
// (Done or ConstantY); a replication that ended the bootstrap stops the run
// before it and is named.
struct SicmTally {
  int finished = 0;         // r
  int used = 0;             // of them Done
  int constant = 0;         // of them ConstantY
  std::vector<int> exceed;  // nc + 1: S*(i) > S(i)
  int endedAt = 0;          // the replication that ended the bootstrap, 0 when none
  SicmReplication ending;   // its record
  bool complete = false;    // every replication 1..B finished
  double PValue(int i) const {
    return used > 0 ? static_cast<double>(exceed[static_cast<std::size_t>(i)]) / used : 0.0;
  }
};
SicmTally TallySicm(const Eigen::VectorXd& actual, const std::vector<SicmReplication>& out,
                    const std::vector<std::atomic<int>>& state);

}  // namespace tav
