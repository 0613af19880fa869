#include "num/timeseries/arma_order_search.h"

#include <algorithm>
#include <cmath>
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

SubModelEnding EndingOf(const SimplexResult& r) {
  switch (r.stop) {
    case SimplexStop::IterationLimit:
      return SubModelEnding::IterationLimit;
    case SimplexStop::Interrupted:
      return SubModelEnding::Cancelled;
    case SimplexStop::Rejected:
      return SubModelEnding::Rejected;
    default:
      return SubModelEnding::Converged;
  }
}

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

SubModelFit EstimateSubModel(const ArimaData& base, const ArmaOrders& orders, const SubModelOptions& options) {
  SubModelFit fit;
  fit.orders = orders;
  ArimaData data = base;
  const int k0 = data.kx();
  fit.k = k0 + orders.Count();
  // The regression start values need the model's lags only for their size.
  data.lags = ConsecutiveLags(orders);
  std::vector<double> theta = ArimaStartValues(data);
  std::vector<double> work;
  SimplexCallbacks callbacks;
  if (options.cancel) callbacks.interrupted = [&options] { return Cancelled(options); };
  bool inStages = true;
  SimplexStoppingRules stageRules = options.rules;
  stageRules.r = std::max(stageRules.r, options.stageThreshold);
  const auto run = [&](int inUse) {
    const SimplexResult r =
        MinimizeArimaRss(data, theta, inUse, inStages ? stageRules : options.rules, options.lineSearchStep, callbacks);
    if (r.stop != SimplexStop::InvalidInput) theta = r.b;
    (inStages ? fit.stageEvaluations : fit.passEvaluations) += r.evaluations;
    return r;
  };

  // The stages: every smaller model inside this one, in search order, the
  // last being the model itself.
  double rss = kArimaRejected;
  for (const ArmaOrders& stage : SubModelsOf(orders)) {
    if (Cancelled(options)) {
      fit.ending = SubModelEnding::Cancelled;
      return fit;
    }
    data.lags = ConsecutiveLags(stage);
    const int inUse = k0 + stage.Count();
    ++fit.stages;
    // An entry left by one group can make an explosive start for another
    // (an MA coefficient beyond 1 overflows the filter over a long sample),
    // and a start the objective refuses gives the simplex nothing to work
    // from: the stage then starts from no ARMA terms instead.
    if (inUse > k0 && !(ConditionalRss(data, theta, inUse, work) < kArimaRejected))
      std::fill(theta.begin() + k0, theta.end(), 0.0);
    rss = inUse > 0 ? run(inUse).f : ConditionalRss(data, theta, 0, work);
  }

  // Restart passes on the model itself from where the stages ended.
  inStages = false;
  double previous = rss;
  SubModelEnding ending = SubModelEnding::Converged;
  for (int counter = 1;;) {
    ++counter;
    if (Cancelled(options)) {
      fit.ending = SubModelEnding::Cancelled;
      return fit;
    }
    double next;
    if (fit.k > 0) {
      const SimplexResult r = run(fit.k);
      next = r.f;
      ending = EndingOf(r);
    } else {
      next = ConditionalRss(data, theta, 0, work);
      ending = next >= kArimaRejected ? SubModelEnding::Rejected : SubModelEnding::Converged;
    }
    ++fit.passes;
    rss = next;
    if (ending == SubModelEnding::Cancelled) break;
    if (ending == SubModelEnding::IterationLimit && options.stopAtIterationLimit) break;
    const double improvement = previous - next;
    if (!(improvement > options.restartImprovement)) break;
    if (counter >= options.passCap) {
      ending = ending == SubModelEnding::Converged ? SubModelEnding::StillImproving : ending;
      break;
    }
    if (next < previous) previous = next;
  }
  fit.rss = rss;
  fit.theta = theta;
  fit.ending = !(rss < kArimaRejected) && ending != SubModelEnding::Cancelled ? SubModelEnding::Rejected : ending;
  return fit;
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
  BlockPool pool(std::max(1, std::min(options.workers, count)));
  pool.Run(count, [&](int block, int) {
    const int m = count - 1 - block;
    const SubModelFit fit = EstimateSubModel(base, models[static_cast<size_t>(m)], options.model);
    if (fit.ending == SubModelEnding::Cancelled) return;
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
