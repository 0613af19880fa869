/*
 * Measures how far a discrete sample lies from one simulated from a fitted model, and builds the
 * bootstrap distribution of that measure. SicmBootstrap keeps the model, the estimates and a
 * SicmStatistics whose pair weights are formed in its constructor, so the const methods only read
 * shared data. A replication goes through SimulateSicmY, ReestimateSicmModel, SimulateSicmY again,
 * ArctanStandardize and Compute, in that order. Run publishes each outcome through an atomic
 * state, and TallySicm reads those states in number order.
 */
#include "num/icm/sicm_test.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "num/core/block_pool.h"
#include "num/icm/icm_statistic.h"
#include "num/optim/newton.h"
#include "num/random/count_variates.h"

namespace tav {
namespace {

// The distinct values of a and b, and each element's place among them: the
// kernel's terms of a pair then come from a table over the values, which for
// a discrete y is small, instead of four sines a pair.
struct ValueIndex {
  std::vector<double> values;
  std::vector<int> ia, ib;
};
// a and b must have the same length, since one loop over a fills both index vectors. With a = (0,
// 1) and b = (1, 3) the values are (0, 1, 3), ia is (0, 1) and ib is (1, 2).
ValueIndex IndexValues(const Eigen::VectorXd& a, const Eigen::VectorXd& b) {
  ValueIndex v;
  v.values.assign(a.data(), a.data() + a.size());
  v.values.insert(v.values.end(), b.data(), b.data() + b.size());
  std::sort(v.values.begin(), v.values.end());
  v.values.erase(std::unique(v.values.begin(), v.values.end()), v.values.end());
  // Each x looked up was itself put into values, so the lower bound is an exact hit and never the
  // end.
  auto place = [&](double x) {
    return static_cast<int>(std::lower_bound(v.values.begin(), v.values.end(), x) - v.values.begin());
  };
  v.ia.resize(static_cast<std::size_t>(a.size()));
  v.ib.resize(static_cast<std::size_t>(b.size()));
  for (Eigen::Index t = 0; t < a.size(); ++t) {
    v.ia[static_cast<std::size_t>(t)] = place(a(t));
    v.ib[static_cast<std::size_t>(t)] = place(b(t));
  }
  return v;
}

// The product over the columns of Z; with no columns it stays 1, so every pair counts fully.
double PairWeight(const Eigen::MatrixXd& Z, Eigen::Index i, Eigen::Index j, double c) {
  double w = 1;
  for (Eigen::Index l = 0; l < Z.cols(); ++l) w *= IcmKernelFactor(c * (Z(i, l) - Z(j, l)));
  return w;
}

// S(c) with the pair weights given row by row (or formed here when weights
// is null).
double StatisticWithWeights(const Eigen::VectorXd& a, const Eigen::VectorXd& b, const Eigen::MatrixXd& Z, double c,
                            const std::vector<double>* weights) {
  const Eigen::Index n = a.size();
  double D = 0;
  // The terms of each observation with itself: a t with b(t) = a(t) adds nothing when the kernel
  // is 1 at zero.
  for (Eigen::Index t = 0; t < n; ++t) D += 1 - IcmKernelFactor(c * (b(t) - a(t)));
  const ValueIndex v = IndexValues(a, b);
  const auto K = static_cast<Eigen::Index>(v.values.size());
  // The table costs K * K kernel calls, so it is built only when that is no more than the number
  // of pairs. For n = 100 there are 4950 pairs: K = 70 (4900 entries) is tabled, K = 71 (5041) is
  // not.
  const bool tabled = K * K <= n * (n - 1) / 2;
  std::vector<double> table;
  if (tabled) {
    table.resize(static_cast<std::size_t>(K * K));
    for (Eigen::Index p = 0; p < K; ++p)
      for (Eigen::Index q = 0; q < K; ++q)
        table[static_cast<std::size_t>(p * K + q)] =
            IcmKernelFactor(c * (v.values[static_cast<std::size_t>(p)] - v.values[static_cast<std::size_t>(q)]));
  }
  double P = 0;
  // Position in the stored weights. It must advance in the order in which the SicmStatistics
  // constructor appends them: i outer, j from i + 1 inner.
  std::size_t pair = 0;
  for (Eigen::Index i = 0; i + 1 < n; ++i) {
    // ai and bi are the starts of the table rows of a(i) and b(i); adding a column index aj or bj
    // then gives the entry. They go unused when there is no table.
    const auto ai = static_cast<std::size_t>(v.ia[static_cast<std::size_t>(i)]) * static_cast<std::size_t>(K);
    const auto bi = static_cast<std::size_t>(v.ib[static_cast<std::size_t>(i)]) * static_cast<std::size_t>(K);
    for (Eigen::Index j = i + 1; j < n; ++j, ++pair) {
      const double w = weights ? (*weights)[pair] : PairWeight(Z, i, j, c);
      double d;
      if (tabled) {
        const auto aj = static_cast<std::size_t>(v.ia[static_cast<std::size_t>(j)]);
        const auto bj = static_cast<std::size_t>(v.ib[static_cast<std::size_t>(j)]);
        d = table[ai + aj] + table[bi + bj] - table[ai + bj] - table[bi + aj];
      } else {
        d = IcmKernelFactor(c * (a(i) - a(j))) + IcmKernelFactor(c * (b(i) - b(j))) -
            IcmKernelFactor(c * (a(i) - b(j))) - IcmKernelFactor(c * (b(i) - a(j)));
      }
      P += w * d;
    }
  }
  return (D + P) / static_cast<double>(n);
}

// S must have nc + 1 elements, the last of which receives the maximum. With an empty grid S is
// left alone, so Compute returns its single zero.
void AppendMaximum(Eigen::VectorXd& S, int nc) {
  if (nc < 1) return;
  double best = S(0);
  for (int i = 1; i < nc; ++i)
    if (S(i) > best) best = S(i);
  S(nc) = best;
}

}  // namespace

bool IsSicmModel(DiscreteModel model) {
  return model == DiscreteModel::Logit || model == DiscreteModel::Probit || model == DiscreteModel::Poisson ||
         model == DiscreteModel::NegativeBinomialLogit || model == DiscreteModel::BinomialLogit;
}

// Clipping takes effect from about |u| = 13.8, where exp(-13.8) is near 1e-6; the tests at 50 and
// -50 merely settle the far tails without calling exp, and so without its overflow.
double ClippedLogisticCdf(double u) {
  constexpr double lo = 0.000001, hi = 0.999999;
  if (u >= 50) return hi;
  if (u <= -50) return lo;
  const double F = 1 / (1 + std::exp(-u));
  return std::clamp(F, lo, hi);
}

// Unlike the logistic version this does not clamp to the bounds: a probability of 1e-9 is returned
// as it is, below the 1e-6 that replaces a zero.
double ClippedNormalCdf(double x) {
  const double F = NormalCdfAccurate(x);
  if (F >= 1) return 0.999999;
  if (F <= 0) return 0.000001;
  return F;
}

// Observations are drawn in row order from the one stream u, so changing the order of the loop or
// the number of draws per observation changes every later value.
SicmDraw SimulateSicmY(const SicmModel& model, const Eigen::VectorXd& b, ShuffledStream& u) {
  SicmDraw draw;
  const Eigen::VectorXd index = model.X * b;
  draw.y.resize(index.size());
  for (Eigen::Index t = 0; t < index.size(); ++t) {
    const double xb = index(t);
    std::optional<int64_t> y;
    switch (model.model) {
      case DiscreteModel::Logit:
        y = BernoulliDraw(u, ClippedLogisticCdf(xb));
        break;
      case DiscreteModel::Probit:
        y = BernoulliDraw(u, ClippedNormalCdf(xb));
        break;
      case DiscreteModel::Poisson:
        y = PoissonDraw(u, std::exp(xb));
        if (!y) draw.routine = "PoissonRnd(lambda)";
        break;
      case DiscreteModel::NegativeBinomialLogit:
        // y failures before the m-th success, a success having the
        // probability 1/(1 + exp(x'b)): the mean is m exp(x'b).
        y = NegativeBinomialDraw(u, model.m, ClippedLogisticCdf(-xb));
        if (!y) draw.routine = "NegBinRnd(m,p)";
        break;
      case DiscreteModel::BinomialLogit:
        y = BinomialDraw(u, model.trials, ClippedLogisticCdf(xb));
        if (!y) draw.routine = "BinomialRnd(n,p)";
        break;
      // A model outside the five leaves y empty, so the first observation ends the simulation with
      // this name.
      default:
        draw.routine = "SimulateY";
        break;
    }
    // Returning here leaves ok false and y filled only up to t - 1; callers must test ok before
    // reading y.
    if (!y) return draw;
    draw.y(t) = static_cast<double>(*y);
  }
  draw.ok = true;
  return draw;
}

SicmConditioning SicmConditioningVariables(const Eigen::MatrixXd& X) {
  SicmConditioning out;
  const Eigen::Index n = X.rows();
  Eigen::MatrixXd Z(n, X.cols());
  for (Eigen::Index l = 0; l < X.cols(); ++l) {
    const double m = X.col(l).mean();
    // A single row has no n - 1 divisor; s is set to 0 so that the first column is reported as
    // constant. The column (1, 2, 3) has m = 2 and s = 1 and maps to (-pi/4, 0, pi/4).
    const double s = n > 1 ? std::sqrt((X.col(l).array() - m).square().sum() / static_cast<double>(n - 1)) : 0.0;
    // Written as a negation so that a NaN deviation is refused along with zero.
    if (!(s > 0)) {
      out.constantColumn = static_cast<int>(l);
      return out;
    }
    for (Eigen::Index t = 0; t < n; ++t) Z(t, l) = std::atan((X(t, l) - m) / s);
  }
  out.Z = std::move(Z);
  return out;
}

// b is mapped with a's mean and deviation, not its own, so equal values in the two samples stay
// equal and a difference in level or spread between them remains visible. It also keeps the number
// of distinct values small for the kernel table.
bool ArctanStandardize(Eigen::VectorXd& a, Eigen::VectorXd& b) {
  const Eigen::Index n = a.size();
  if (n < 2) return false;
  // m and s have to be taken before the loop below overwrites a.
  const double m = a.mean();
  const double s = std::sqrt((a.array() - m).square().sum() / static_cast<double>(n - 1));
  if (!(s > 0)) return false;
  for (Eigen::Index t = 0; t < n; ++t) a(t) = std::atan((a(t) - m) / s);
  for (Eigen::Index t = 0; t < b.size(); ++t) b(t) = std::atan((b(t) - m) / s);
  return true;
}

// The members are initialized in declaration order, so weights_ must take its size from c_; the
// parameter c has been moved from by then.
SicmStatistics::SicmStatistics(const Eigen::MatrixXd& Z, std::vector<double> c, std::size_t weightBytes)
    : Z_(Z), c_(std::move(c)), weights_(c_.size()) {
  const auto n = static_cast<std::size_t>(Z_.rows());
  const std::size_t pairs = n < 2 ? 0 : n * (n - 1) / 2;
  // The limit covers all c together. With 10 values of c, n = 2000 needs 1999000 * 10 * 8 =
  // 159920000 bytes and fits the default; n = 4000 needs 639840000 and does not. Without columns
  // in Z every weight is 1 and nothing is stored.
  if (Z_.cols() == 0 || pairs * c_.size() * sizeof(double) > weightBytes) return;
  for (std::size_t ic = 0; ic < c_.size(); ++ic) {
    std::vector<double>& w = weights_[ic];
    w.reserve(pairs);
    for (Eigen::Index i = 0; i + 1 < Z_.rows(); ++i)
      for (Eigen::Index j = i + 1; j < Z_.rows(); ++j) w.push_back(PairWeight(Z_, i, j, c_[ic]));
  }
}

double SicmStatistics::One(const Eigen::VectorXd& a, const Eigen::VectorXd& b, int ic) const {
  const auto i = static_cast<std::size_t>(ic);
  // An empty vector means the weights were not kept, and the null pointer makes the statistic form
  // them pair by pair. The result is the same, only slower.
  return StatisticWithWeights(a, b, Z_, c_[i], weights_[i].empty() ? nullptr : &weights_[i]);
}

Eigen::VectorXd SicmStatistics::Compute(const Eigen::VectorXd& a, const Eigen::VectorXd& b) const {
  const int nc = Grid();
  Eigen::VectorXd S = Eigen::VectorXd::Zero(nc + 1);
  for (int i = 0; i < nc; ++i) S(i) = One(a, b, i);
  AppendMaximum(S, nc);
  return S;
}

double SicmStatistics::Single(const Eigen::VectorXd& a, const Eigen::VectorXd& b, const Eigen::MatrixXd& Z, double c) {
  return StatisticWithWeights(a, b, Z, c, nullptr);
}

SicmReestimate ReestimateSicmModel(const SicmModel& model, const Eigen::VectorXd& y, const Eigen::VectorXd& start,
                                   double tolerance, int limit) {
  SicmReestimate out;
  out.b = start;
  // Mismatched sizes or another model return the start values with the default status
  // InvalidInput.
  if (!IsSicmModel(model.model) || y.size() != model.X.rows() || start.size() != model.X.cols()) return out;
  DiscreteData data;
  data.y = y;
  data.X = model.X;
  // Parameters of the other models, which their likelihoods do not read.
  data.M = std::max(1, model.trials);
  data.m = std::max(1, model.m);
  NewtonObjective objective;
  // The lambdas hold references to model and data, so the objective must not outlive this call.
  objective.value = [&](const Eigen::VectorXd& b) { return DiscreteLogLikelihood(model.model, data, b); };
  objective.derivatives = [&](const Eigen::VectorXd& b) { return DiscreteDerivatives(model.model, data, b); };
  objective.observations = static_cast<double>(y.size());
  NewtonOptions options;
  options.tolerance = tolerance;
  options.maxIterations = limit;
  // The negative binomial likelihood is written in minus the reported
  // parameters (num/discrete: m successes of probability F(x'b)).
  const double sign = model.model == DiscreteModel::NegativeBinomialLogit ? -1.0 : 1.0;
  const NewtonResult r = MaximizeByNewton(objective, sign * start, options);
  out.status = r.status;
  out.stop = r.stop;
  // The sign is undone here because SimulateSicmY expects the reported parameters. For the
  // negative binomial, a start of (0.5, -1) enters the iteration as (-0.5, 1), and the result is
  // turned back the same way.
  out.b = sign * r.b;
  out.iterations = r.iterations;
  return out;
}

// y, the rows of model.X and the rows of Z must describe the same n observations, as stored
// weights are found by pair position alone.
SicmBootstrap::SicmBootstrap(SicmModel model, Eigen::VectorXd y, const Eigen::MatrixXd& Z, Eigen::VectorXd b0,
                             std::vector<double> c, uint32_t seed, double tolerance, int limit)
    : model_(std::move(model)),
      y_(std::move(y)),
      b0_(std::move(b0)),
      statistics_(Z, std::move(c)),
      seed_(seed),
      tolerance_(tolerance),
      limit_(limit) {}

SicmBootstrap::Actual SicmBootstrap::ComputeActual() const {
  Actual out;
  ShuffledStream u(PieceSeed(seed_, 0));
  SicmDraw draw = SimulateSicmY(model_, b0_, u);
  if (!draw.ok) {
    out.routine = draw.routine;
    return out;
  }
  // A copy, because ArctanStandardize overwrites its arguments and y_ has to stay as given.
  Eigen::VectorXd a = y_;
  if (!ArctanStandardize(a, draw.y)) {
    out.constantY = true;
    return out;
  }
  out.S = statistics_.Compute(a, draw.y);
  out.ok = true;
  return out;
}

// r starts from 1; number 0 would repeat the stream that ComputeActual uses.
SicmReplication SicmBootstrap::Replicate(int r) const {
  SicmReplication out;
  ShuffledStream u(PieceSeed(seed_, static_cast<uint32_t>(r)));
  SicmDraw ystar = SimulateSicmY(model_, b0_, u);
  if (!ystar.ok) {
    out.state = SicmReplicationState::InvalidDraw;
    out.routine = ystar.routine;
    return out;
  }
  // The model is fitted to the raw y*, so this must come before the standardization below, which
  // replaces ystar.y in place.
  out.reestimate = ReestimateSicmModel(model_, ystar.y, b0_, tolerance_, limit_);
  if (out.reestimate.status != NumericStatus::Success) {
    out.state = SicmReplicationState::NotReestimated;
    return out;
  }
  // Continues the same stream u, so y** uses numbers that follow those of y*. A new stream with
  // the same seed would reuse them and tie the two samples together.
  SicmDraw ystarstar = SimulateSicmY(model_, out.reestimate.b, u);
  if (!ystarstar.ok) {
    out.state = SicmReplicationState::InvalidDraw;
    out.routine = ystarstar.routine;
    return out;
  }
  if (!ArctanStandardize(ystar.y, ystarstar.y)) {
    out.state = SicmReplicationState::ConstantY;
    return out;
  }
  out.S = statistics_.Compute(ystar.y, ystarstar.y);
  out.state = SicmReplicationState::Done;
  return out;
}

void SicmBootstrap::Run(int replications, BlockPool* pool, const std::atomic<bool>* stop,
                        std::vector<SicmReplication>& out, std::vector<std::atomic<int>>& state) const {
  std::atomic<bool> ended{false};
  auto one = [&](int block, int) {
    // Blocks count from 0 and replications from 1, so element 0 of out and state is never written
    // here.
    const std::size_t r = static_cast<std::size_t>(block) + 1;
    if ((stop && stop->load(std::memory_order_relaxed)) || ended.load(std::memory_order_relaxed)) {
      state[r].store(static_cast<int>(SicmReplicationState::Skipped), std::memory_order_release);
      return;
    }
    // Each block writes only its own element, so no lock is needed; the release store of the state
    // below makes the record visible to a reader that acquires it.
    out[r] = Replicate(block + 1);
    const SicmReplicationState s = out[r].state;
    if (s == SicmReplicationState::NotReestimated || s == SicmReplicationState::InvalidDraw)
      ended.store(true, std::memory_order_relaxed);
    state[r].store(static_cast<int>(s), std::memory_order_release);
  };
  if (pool != nullptr) {
    pool->Run(replications, one);
  } else {
    for (int b = 0; b < replications; ++b) one(b, 0);
  }
}

// Can be called while Run is still working, since a record is read only after its state shows it
// finished. For the states Done, ConstantY, Done, Pending, Done it gives finished 3, used 2 and
// constant 1; the last Done is ignored because a gap precedes it.
SicmTally TallySicm(const Eigen::VectorXd& actual, const std::vector<SicmReplication>& out,
                    const std::vector<std::atomic<int>>& state) {
  SicmTally t;
  t.exceed.assign(static_cast<std::size_t>(actual.size()), 0);
  std::size_t r = 1;
  for (; r < state.size() && r < out.size(); ++r) {
    const auto s = static_cast<SicmReplicationState>(state[r].load(std::memory_order_acquire));
    if (s == SicmReplicationState::Done) {
      ++t.used;
      // The last i compares the maximum of the replication with the maximum of the data, so that
      // p-value allows for the choice of c. Ties do not count.
      for (Eigen::Index i = 0; i < actual.size(); ++i)
        if (out[r].S(i) > actual(i)) ++t.exceed[static_cast<std::size_t>(i)];
    } else if (s == SicmReplicationState::ConstantY) {
      ++t.constant;
    } else {
      if (s == SicmReplicationState::NotReestimated || s == SicmReplicationState::InvalidDraw) {
        t.endedAt = static_cast<int>(r);
        t.ending = out[r];
      }
      break;
    }
    ++t.finished;
  }
  // r reaches the end only when the loop never broke off. A state vector with just element 0 holds
  // no replications and is not complete.
  t.complete = r == state.size() && state.size() > 1;
  return t;
}

}  // namespace tav
