#include "num/timeseries/arma_order_search.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>

#include "num/core/block_pool.h"
#include "num/timeseries/arima_inference.h"

namespace tav {
namespace {

std::vector<int> OneTo(int count) {
  std::vector<int> lags(static_cast<size_t>(std::max(0, count)));
  std::iota(lags.begin(), lags.end(), 1);
  return lags;
}

bool Cancelled(const SubModelOptions& o) { return o.cancel && o.cancel->load(std::memory_order_relaxed); }

}  // namespace

ArmaLagLists ConsecutiveLags(const ArmaOrders& o) { return {OneTo(o.p), OneTo(o.P), OneTo(o.q), OneTo(o.Q)}; }

long SubModelCount(const ArmaOrders& max) {
  long count = 1;
  for (int order : {max.p, max.P, max.q, max.Q}) {
    if (order < 0) return 0;
    // Beyond the cap the exact count does not matter; stopping there keeps
    // the product from overflowing.
    count = std::min(count * (static_cast<long>(std::min(order, 1 << 20)) + 1), kMaxSubModels + 1);
  }
  return count;
}

std::vector<ArmaOrders> SubModelsOf(const ArmaOrders& max) {
  const long count = SubModelCount(max);
  if (count < 1 || count > kMaxSubModels) return {};
  std::vector<ArmaOrders> models;
  models.reserve(static_cast<size_t>(count));
  for (int Q = 0; Q <= max.Q; ++Q)
    for (int q = 0; q <= max.q; ++q)
      for (int P = 0; P <= max.P; ++P)
        for (int p = 0; p <= max.p; ++p) models.push_back({p, P, q, Q});
  return models;
}

namespace {

// Where the stages of a model left the parameter vector. The stages of a
// model begin with those of its parent (the model with its outermost
// non-zero order one lower, in search order), and a stage reads only the
// entries in use, so a model's stages go on from its parent's state and
// come to the very numbers they would reach from the start.
struct StagesDone {
  std::vector<double> theta;
  double rss = kArimaRejected;
  int stages = 0;
  long evaluations = 0;
  bool cancelled = false;
};

std::optional<ArmaOrders> ParentOf(const ArmaOrders& o) {
  if (o.Q > 0) return ArmaOrders{o.p, o.P, o.q, o.Q - 1};
  if (o.q > 0) return ArmaOrders{o.p, o.P, o.q - 1, 0};
  if (o.P > 0) return ArmaOrders{o.p, o.P - 1, 0, 0};
  if (o.p > 0) return ArmaOrders{o.p - 1, 0, 0, 0};
  return std::nullopt;
}

SimplexCallbacks CancelCallbacks(const SubModelOptions& options) {
  SimplexCallbacks callbacks;
  if (options.cancel) callbacks.interrupted = [&options] { return Cancelled(options); };
  return callbacks;
}

// The stages of `orders` after the first `done` of its sequence, from state.
StagesDone RunStages(const ArimaData& base, const ArmaOrders& orders, StagesDone state, size_t done,
                     const SubModelOptions& options) {
  ArimaData data = base;
  const int k0 = data.kx();
  // The regression start values need the model's lags only for their size;
  // the entries a parent's state lacks were never in use, so they are 0.
  data.lags = ConsecutiveLags(orders);
  if (state.theta.empty())
    state.theta = ArimaStartValues(data);
  else
    state.theta.resize(static_cast<size_t>(k0) + static_cast<size_t>(orders.Count()), 0.0);
  std::vector<double>& theta = state.theta;
  std::vector<double> work;
  const SimplexCallbacks callbacks = CancelCallbacks(options);
  SimplexStoppingRules stageRules = options.rules;
  stageRules.r = std::max(stageRules.r, options.stageThreshold);
  const std::vector<ArmaOrders> stages = SubModelsOf(orders);
  for (size_t i = done; i < stages.size(); ++i) {
    if (Cancelled(options)) {
      state.cancelled = true;
      return state;
    }
    data.lags = ConsecutiveLags(stages[i]);
    const int inUse = k0 + stages[i].Count();
    ++state.stages;
    // An entry left by one group can make an explosive start for another
    // (an MA coefficient beyond 1 overflows the filter over a long sample),
    // and a start the objective refuses gives the simplex nothing to work
    // from: the stage then starts from no ARMA terms instead.
    if (inUse > k0 && !(ConditionalRss(data, theta, inUse, work) < kArimaRejected))
      std::fill(theta.begin() + k0, theta.end(), 0.0);
    if (inUse > 0) {
      const SimplexResult r = MinimizeArimaRss(data, theta, inUse, stageRules, options.lineSearchStep, callbacks);
      if (r.stop != IterationEnding::InvalidInput) theta = r.b;
      state.evaluations += r.evaluations;
      state.rss = r.f;
    } else {
      state.rss = ConditionalRss(data, theta, 0, work);
    }
  }
  return state;
}

// Restart passes on the model itself from where its stages ended.
SubModelFit FinishSubModel(const ArimaData& base, const ArmaOrders& orders, StagesDone state,
                           const SubModelOptions& options) {
  SubModelFit fit;
  fit.orders = orders;
  fit.k = base.kx() + orders.Count();
  fit.stages = state.stages;
  fit.stageEvaluations = state.evaluations;
  if (state.cancelled) {
    fit.ending = IterationEnding::Interrupted;
    return fit;
  }
  if (Cancelled(options)) {
    fit.ending = IterationEnding::Interrupted;
    return fit;
  }
  ArimaData data = base;
  data.lags = ConsecutiveLags(orders);
  std::vector<double>& theta = state.theta;
  std::vector<double> work;
  double rss = state.rss;
  IterationEnding ending = IterationEnding::Converged;
  if (fit.k > 0) {
    // The passes are the engine's sequence: each from where the last one
    // ended, until one lowers the RSS by no more than the threshold. A pass
    // that passes the iteration limit ends them, as in the ARIMA program's
    // estimation: a model on a ridge (an over-fitted one whose AR and MA
    // roots nearly cancel) otherwise crawls through every pass at the limit,
    // each still lowering the RSS, to an estimate that is no more converged
    // than the first.
    ClsRestarts restarts;
    restarts.rules = options.rules;
    restarts.lineSearchStep = options.lineSearchStep;
    restarts.regressionCount = base.kx();
    restarts.cap = options.passCap - 2;
    restarts.confirmingShare = options.restartImprovement;
    restarts.firstFallFrom = state.rss;
    SimplexSequenceCallbacks callbacks;
    if (options.cancel) callbacks.interrupted = [&options] { return Cancelled(options); };
    const SimplexObjective f = [&data, &work, k = fit.k](std::span<const double> x) {
      return ConditionalRss(data, x, k, work);
    };
    const SimplexSequenceResult s = MinimizeClsSequence(f, theta, restarts, callbacks);
    if (s.best.stop != IterationEnding::InvalidInput) theta = s.best.b;
    fit.passEvaluations += s.evaluations;
    fit.passes = s.runs;
    rss = s.best.f;
    // A flat start simplex ends the passes where they are, as a minimum.
    ending = s.ending == IterationEnding::Flat || s.ending == IterationEnding::InvalidInput ? IterationEnding::Converged
                                                                                            : s.ending;
  } else {
    rss = ConditionalRss(data, theta, 0, work);
    ending = rss >= kArimaRejected ? IterationEnding::EvaluationFailed : IterationEnding::Converged;
    fit.passes = 1;
  }
  fit.rss = rss;
  fit.theta = theta;
  fit.ending =
      !(rss < kArimaRejected) && ending != IterationEnding::Interrupted ? IterationEnding::EvaluationFailed : ending;
  return fit;
}

}  // namespace

SubModelFit EstimateSubModel(const ArimaData& base, const ArmaOrders& orders, const SubModelOptions& options) {
  return FinishSubModel(base, orders, RunStages(base, orders, {}, 0, options), options);
}

std::optional<double> SubModelCriterion(int which, int n, int k, double rss) {
  if (n < 1 || !(rss > 0) || !std::isfinite(rss) || which < 1 || which > 3) return std::nullopt;
  const double v = ArimaInformationCriterion(which, n, k, rss).value;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

void ChooseBestSubModels(SubModelSearch& search) {
  for (int c = 0; c < 3; ++c) {
    search.best[c] = 0;
    for (size_t m = 1; m < search.records.size(); ++m)
      if (search.records[m].criteria[c] < search.records[static_cast<size_t>(search.best[c])].criteria[c])
        search.best[c] = static_cast<int>(m);
  }
}

SubModelSearch SearchSubModels(const ArimaData& base, const ArmaOrders& max, const SearchOptions& options) {
  SubModelSearch out;
  const std::vector<ArmaOrders> models = SubModelsOf(max);
  if (models.empty()) {
    out.outcome = SearchOutcome::InvalidOrders;
    return out;
  }
  const int n = base.sampleSize;
  if (n < 1 || n > base.positions()) {
    out.outcome = SearchOutcome::NoObservations;
    return out;
  }
  const Eigen::VectorXd y = base.y.head(n);
  if ((y.array() - y.mean()).square().sum() == 0) {
    out.outcome = SearchOutcome::ConstantSeries;
    return out;
  }
  const int count = static_cast<int>(models.size());
  out.records.resize(static_cast<size_t>(count));
  out.finished.assign(static_cast<size_t>(count), 0);
  std::vector<char> exact(static_cast<size_t>(count), 0);
  // Each model's stages go on from its parent's, which has a lower number:
  // the models are handed out in number order, so a model waits only for
  // one handed out before it, and the results are those of models run one
  // by one from the start.
  const auto number = [&max](const ArmaOrders& o) {
    return o.p + (max.p + 1) * (o.P + (max.P + 1) * (o.q + (max.q + 1) * o.Q));
  };
  std::vector<std::optional<StagesDone>> stagesDone(static_cast<size_t>(count));
  std::mutex lock;
  std::condition_variable published;
  BlockPool pool(std::max(1, std::min(options.workers, count)));
  pool.Run(count, [&](int m, int) {
    const ArmaOrders& orders = models[static_cast<size_t>(m)];
    StagesDone from;
    size_t done = 0;
    if (const auto parent = ParentOf(orders)) {
      const size_t p = static_cast<size_t>(number(*parent));
      std::unique_lock<std::mutex> g(lock);
      published.wait(g, [&] { return stagesDone[p].has_value(); });
      from = *stagesDone[p];
      done = static_cast<size_t>(SubModelCount(*parent));
    }
    StagesDone state = from.cancelled ? from : RunStages(base, orders, std::move(from), done, options.model);
    {
      std::lock_guard<std::mutex> g(lock);
      stagesDone[static_cast<size_t>(m)] = state;
    }
    published.notify_all();
    const SubModelFit fit = FinishSubModel(base, orders, std::move(state), options.model);
    if (fit.ending == IterationEnding::Interrupted) return;
    SubModelRecord& r = out.records[static_cast<size_t>(m)];
    r.orders = fit.orders;
    r.k = fit.k;
    r.rss = fit.rss;
    r.ending = fit.ending;
    for (int c = 0; c < 3; ++c) {
      const auto v = SubModelCriterion(c + 1, n, fit.k, fit.rss);
      if (!v && fit.rss == 0) exact[static_cast<size_t>(m)] = 1;
      r.criteria[c] = v.value_or(HUGE_VAL);
    }
    out.finished[static_cast<size_t>(m)] = 1;
    if (options.finished) options.finished(m, r);
  });
  if (std::find(exact.begin(), exact.end(), 1) != exact.end()) {
    out.outcome = SearchOutcome::ConstantSeries;
    return out;
  }
  if (std::find(out.finished.begin(), out.finished.end(), 0) != out.finished.end()) {
    out.outcome = SearchOutcome::Cancelled;
    return out;
  }
  ChooseBestSubModels(out);
  return out;
}

}  // namespace tav
