#include "num/timeseries/arima_cls.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "num/linalg/matrix_inversion.h"
#include "num/optim/nelder_mead.h"

namespace tav {
namespace {

double RegressionPart(const ArimaData& data, std::span<const double> theta, int inUse, int t) {
  const int kx = std::min(data.kx(), inUse);
  double v = 0;
  for (int j = 0; j < kx; ++j) v += data.x(t, j) * theta[static_cast<size_t>(j)];
  return v;
}

std::span<const double> ArmaPart(const ArimaData& data, std::span<const double> theta, int inUse) {
  const int kx = data.kx();
  if (inUse <= kx) return {};
  return theta.subspan(static_cast<size_t>(kx), static_cast<size_t>(inUse - kx));
}

// e(t) = y(t) - b'x(t) for the first `rows` positions, b'x(t) summed from 0
// over the regressors in order as RegressionPart sums it; the usual single
// regressor (the intercept) takes a loop of its own.
void RegressionErrors(const ArimaData& data, std::span<const double> theta, int inUse, int rows, double* out) {
  const double* y = data.y.data();
  const int kx = std::min(data.kx(), inUse);
  if (kx == 1) {
    const double b = theta[0];
    const double* x = data.x.data();
    int t = 0;
#if defined(__SSE2__)
    // Two observations a step, each lane with the scalar loop's operations.
    const __m128d vb = _mm_set1_pd(b);
    for (; t + 1 < rows; t += 2)
      _mm_storeu_pd(out + t,
                    _mm_sub_pd(_mm_loadu_pd(y + t), _mm_add_pd(_mm_setzero_pd(), _mm_mul_pd(_mm_loadu_pd(x + t), vb))));
#endif
    for (; t < rows; ++t) out[t] = y[t] - (0.0 + x[t] * b);
    return;
  }
  for (int t = 0; t < rows; ++t) out[t] = y[t] - RegressionPart(data, theta, inUse, t);
}

void RegressionErrors(const ArimaData& data, std::span<const double> theta, int inUse, int rows,
                      std::vector<double>& e) {
  e.resize(static_cast<size_t>(rows));
  RegressionErrors(data, theta, inUse, rows, e.data());
}

bool Valid(const ArimaData& data, const std::vector<double>& start) {
  return data.sampleSize > 0 && data.sampleSize <= data.positions() && data.x.rows() == data.y.size() &&
         data.parameterCount() > 0 && static_cast<int>(start.size()) == data.parameterCount();
}

}  // namespace

ArmaFilterStatus ArimaResiduals(const ArimaData& data, std::span<const double> theta, int inUse, int rows,
                                std::vector<double>& e) {
  RegressionErrors(data, theta, inUse, rows, e);
  ArmaFilterStatus status = ArmaFilter(e, ArmaPart(data, theta, inUse), data.lags, data.season);
  if (status.ok() && !std::all_of(e.begin(), e.end(), [](double v) { return std::isfinite(v); }))
    status.fault = ArmaFilterFault::NotFinite;
  return status;
}

ArmaFilterStatus ArimaFittedValues(const ArimaData& data, std::span<const double> theta, int inUse,
                                   std::vector<double>& g) {
  const int m = data.positions();
  g.resize(static_cast<size_t>(m));
  std::vector<double> w(static_cast<size_t>(m));
  for (int t = 0; t < m; ++t) {
    g[static_cast<size_t>(t)] = RegressionPart(data, theta, inUse, t);
    w[static_cast<size_t>(t)] = std::isnan(data.y(t)) ? 0.0 : data.y(t) - g[static_cast<size_t>(t)];
  }
  ArmaFilterStatus status = ArmaFilter(w, ArmaPart(data, theta, inUse), data.lags, data.season);
  if (!status.ok()) return status;
  for (int t = 0; t < m; ++t) {
    const size_t i = static_cast<size_t>(t);
    g[i] = std::isnan(data.y(t)) ? g[i] - w[i] : data.y(t) - w[i];
    if (!std::isfinite(g[i])) status.fault = ArmaFilterFault::NotFinite;
  }
  return status;
}

double ConditionalRss(const ArimaData& data, std::span<const double> theta, int inUse, std::vector<double>& work) {
  const int kx = std::min(data.kx(), inUse);
  for (int j = 0; j < kx; ++j) {
    const double b = theta[static_cast<size_t>(j)];
    if (!(b >= -kArimaCoefficientBound && b <= kArimaCoefficientBound)) return kArimaRejected;
  }
  // The residuals as ArimaResiduals makes them, squared and summed while
  // the filter's last stage writes them: a residual that is not finite
  // makes the sum so, and the objective refuses it as ArimaResiduals would.
  // The regression errors fill the first half of the work, the filter's
  // output the second, so that it can run its stages in one pass.
  const auto n = static_cast<size_t>(data.sampleSize);
  if (work.size() < 2 * n) work.resize(2 * n);
  RegressionErrors(data, theta, inUse, data.sampleSize, work.data());
  double sum = 0;
  if (!ArmaFilterSumOfSquares(std::span<const double>(work.data(), n), std::span<double>(work.data() + n, n),
                              ArmaPart(data, theta, inUse), data.lags, data.season, sum)
           .ok())
    return kArimaRejected;
  return std::isfinite(sum) ? sum : kArimaRejected;
}

std::vector<double> ArimaStartValues(const ArimaData& data) {
  std::vector<double> start(static_cast<size_t>(data.parameterCount()), 0.0);
  const int kx = data.kx(), n = data.sampleSize;
  if (kx == 0 || n <= 0) return start;
  const auto X = data.x.topRows(n);
  const auto y = data.y.head(n);
  const Eigen::MatrixXd M = X.transpose() * X / n;
  const Eigen::VectorXd v = X.transpose() * y / n;
  const MatrixInversionResult inv = InvertMatrix(M);
  if (inv.singular != 0) return start;
  const Eigen::VectorXd b = inv.inverse * v;
  for (int j = 0; j < kx; ++j) start[static_cast<size_t>(j)] = b(j);
  return start;
}

namespace {

// A sum of squares has the units of the data squared, so its spread is
// measured against its own size: the engine's default floor of 1 would make
// the rule absolute for data in small units (returns as fractions, an RSS of
// 1e-4) and stop the runs 1e-8 relative and more from the minimum there. The
// floor, a share of the RSS at the start, only keeps an exact fit from
// dividing 0 by 0.
SimplexValueMeasure RssMeasure(double rss) {
  constexpr double kFloorShare = 1e-10;
  SimplexValueMeasure m;
  if (rss > 0 && rss < kArimaRejected) m.floor = kFloorShare * rss;
  return m;
}

SimplexInputs ClsSimplexInputs(const SimplexObjective& f, std::span<const double> theta, int inUse,
                               const SimplexStoppingRules& rules, double lineSearchStep, int regressionCount) {
  SimplexInputs in;
  // The start value gives the measure, and the run takes it as its own.
  const double f0 = f(theta);
  in.startValue = f0;
  in.measure = RssMeasure(f0);
  // The regression coefficients have the units of y (over those of their
  // regressor): their first steps are a share of their own size, or of the
  // root of the RSS for one at 0, so that the start simplex, and with it
  // the whole run, scales with the data. The ARMA coefficients have none.
  const double root = f0 > 0 && f0 < kArimaRejected ? std::sqrt(f0) : 1.0;
  for (int j = 0; j < std::min(regressionCount, inUse); ++j) {
    const double b = theta[static_cast<size_t>(j)];
    in.lineSearchSteps.push_back(lineSearchStep * (b != 0 ? std::fabs(b) : root));
  }
  in.start.assign(theta.begin(), theta.end());
  in.lower.assign(theta.size(), -HUGE_VAL);
  in.upper.assign(theta.size(), HUGE_VAL);
  in.rules = rules;
  in.rejectedValue = kArimaRejected;
  in.startSimplex = SimplexStart::CoordinateLineSearch;
  in.lineSearchStep = lineSearchStep;
  in.varied = static_cast<size_t>(inUse);
  return in;
}

}  // namespace

SimplexResult MinimizeClsObjective(const SimplexObjective& f, std::span<const double> theta, int inUse,
                                   const SimplexStoppingRules& rules, double lineSearchStep,
                                   const SimplexCallbacks& callbacks, int regressionCount) {
  // The line-search start simplex draws no random numbers.
  const UniformSource noRandom = [] { return 0.5f; };
  return MinimizeSimplex(f, ClsSimplexInputs(f, theta, inUse, rules, lineSearchStep, regressionCount), noRandom,
                         callbacks);
}

SimplexSequenceResult MinimizeClsSequence(const SimplexObjective& f, std::span<const double> theta,
                                          const ClsRestarts& restarts, const SimplexSequenceCallbacks& callbacks) {
  SimplexInputs in = ClsSimplexInputs(f, theta, static_cast<int>(theta.size()), restarts.rules, restarts.lineSearchStep,
                                      restarts.regressionCount);
  // A share of the RSS at the start, for the reason of RssMeasure.
  const double rss = *in.startValue;
  if (!restarts.reuseStartValues) in.startValue.reset();
  SimplexSequenceOptions sequence;
  sequence.maxRestarts = restarts.cap;
  sequence.confirmingFall = restarts.confirmingShare * (rss < kArimaRejected ? rss : 1.0);
  sequence.firstFallFrom = restarts.firstFallFrom;
  // The objective is a pure function of its point, and each start value
  // then is the best value of the run before.
  sequence.reuseStartValues = restarts.reuseStartValues;
  return MinimizeSimplexSequence(f, in, sequence, callbacks);
}

SimplexResult MinimizeArimaRss(const ArimaData& data, std::span<const double> theta, int inUse,
                               const SimplexStoppingRules& rules, double lineSearchStep,
                               const SimplexCallbacks& callbacks) {
  std::vector<double> work;
  const SimplexObjective f = [&data, &work, inUse](std::span<const double> x) {
    return ConditionalRss(data, x, inUse, work);
  };
  return MinimizeClsObjective(f, theta, inUse, rules, lineSearchStep, callbacks, data.kx());
}

namespace {

class ClsRunner {
 public:
  ClsRunner(const ClsObjective& objective, const ArimaEstimationOptions& options)
      : objective_(objective), options_(options) {}

  bool Interrupted() const { return options_.interrupted && options_.interrupted(); }

  // One simplex run over the first inUse parameters of theta (all of them
  // enter the objective only up to inUse).
  SimplexResult Run(std::vector<double>& theta, int inUse, bool sequential, ArimaEstimate& out) {
    if (options_.runStarted) options_.runStarted(inUse, theta, sequential);
    SimplexCallbacks cb;
    if (options_.progress)
      cb.progress = [this](const SimplexProgress& p) {
        if (p.kind == SimplexProgress::Kind::Iteration) options_.progress(p.iteration, p.best, p.bestPoint);
      };
    if (options_.interrupted) cb.interrupted = options_.interrupted;
    const SimplexObjective f = [this, inUse](std::span<const double> x) { return objective_.rss(x, inUse); };
    SimplexResult r =
        MinimizeClsObjective(f, theta, inUse, options_.rules, options_.lineSearchStep, cb, objective_.regressionCount);
    ++out.runs;
    out.evaluations += r.evaluations;
    out.lastIterations = r.iterations;
    if (r.stop != IterationEnding::InvalidInput) theta = r.b;
    return r;
  }

  // Full runs from `theta`, whose RSS is lastRss, on the engine's sequence:
  // restarts while a run lowers the RSS by more than the threshold, up to
  // the cap, and none without auto restart.
  void FullRuns(std::vector<double>& theta, double lastRss, ArimaEstimate& out) {
    const int k = objective_.parameterCount;
    ClsRestarts restarts;
    restarts.rules = options_.rules;
    restarts.lineSearchStep = options_.lineSearchStep;
    restarts.regressionCount = objective_.regressionCount;
    restarts.cap = options_.autoRestart ? options_.maxRestarts : 0;
    restarts.confirmingShare = options_.restartImprovement;
    restarts.firstFallFrom = lastRss;
    restarts.reuseStartValues = true;
    SimplexSequenceCallbacks cb;
    if (options_.runStarted)
      cb.runStarted = [this, k](double, std::span<const double> start) { options_.runStarted(k, start, false); };
    if (options_.progress)
      cb.progress = [this](const SimplexProgress& p) {
        if (p.kind == SimplexProgress::Kind::Iteration) options_.progress(p.iteration, p.best, p.bestPoint);
      };
    if (options_.interrupted) cb.interrupted = options_.interrupted;
    double from = lastRss;
    cb.runFinished = [&out, &from](const SimplexResult& r) {
      out.lastImprovement = from - r.f;
      out.lastIterations = r.iterations;
      from = r.f;
    };
    const SimplexObjective f = [this, k](std::span<const double> x) { return objective_.rss(x, k); };
    const SimplexSequenceResult s = MinimizeClsSequence(f, theta, restarts, cb);
    out.runs += s.runs;
    out.evaluations += s.evaluations;
    if (s.best.stop != IterationEnding::InvalidInput) theta = s.best.b;
    out.rss = s.best.f;
    out.theta = theta;
    out.ending = s.ending;
    // A run that met the rule ends the runs as converged where no restart
    // was asked for, and a flat start simplex does unless it is a failure.
    if (s.ending == IterationEnding::StillImproving && !options_.autoRestart) out.ending = IterationEnding::Converged;
    if (s.ending == IterationEnding::Flat && !options_.flatIsFailure) out.ending = IterationEnding::Converged;
    if (Interrupted()) out.ending = IterationEnding::Interrupted;
    out.status = StatusOf(out.ending);
  }

  double Rss(const std::vector<double>& theta) { return objective_.rss(theta, objective_.parameterCount); }

 private:
  const ClsObjective& objective_;
  const ArimaEstimationOptions& options_;
};

ClsObjective ArimaObjective(const ArimaData& data) {
  ClsObjective o;
  o.regressionCount = data.kx();
  o.parameterCount = data.parameterCount();
  auto work = std::make_shared<std::vector<double>>();
  o.rss = [&data, work](std::span<const double> theta, int inUse) { return ConditionalRss(data, theta, inUse, *work); };
  return o;
}

bool ValidStart(const ClsObjective& objective, const std::vector<double>& start) {
  return objective.rss && objective.parameterCount > 0 && objective.regressionCount >= 0 &&
         objective.regressionCount <= objective.parameterCount &&
         static_cast<int>(start.size()) == objective.parameterCount;
}

}  // namespace

ArimaEstimate EstimateCls(const ClsObjective& objective, std::vector<double> start,
                          const ArimaEstimationOptions& options) {
  ArimaEstimate out;
  out.theta = start;
  if (!ValidStart(objective, start)) return out;
  ClsRunner runner(objective, options);
  const int kx = objective.regressionCount, k = objective.parameterCount;
  for (int inUse = kx + 1; inUse <= k; ++inUse) {
    (void)runner.Run(start, inUse, true, out);
    if (runner.Interrupted()) {
      out.theta = start;
      out.rss = runner.Rss(start);
      out.ending = IterationEnding::Interrupted;
      out.status = NumericStatus::NoConvergence;
      return out;
    }
  }
  out.startRss = runner.Rss(start);
  // The first full run has no earlier solution: its improvement counts
  // from the RSS at its start point.
  runner.FullRuns(start, out.startRss, out);
  return out;
}

ArimaEstimate RestartCls(const ClsObjective& objective, std::vector<double> theta, double lastRss,
                         const ArimaEstimationOptions& options) {
  ArimaEstimate out;
  out.theta = theta;
  if (!ValidStart(objective, theta)) return out;
  ClsRunner runner(objective, options);
  out.startRss = runner.Rss(theta);
  runner.FullRuns(theta, lastRss, out);
  return out;
}

ArimaEstimate EstimateArimaCls(const ArimaData& data, std::vector<double> start,
                               const ArimaEstimationOptions& options) {
  if (!Valid(data, start)) {
    ArimaEstimate out;
    out.theta = start;
    return out;
  }
  return EstimateCls(ArimaObjective(data), std::move(start), options);
}

ArimaEstimate RestartArimaCls(const ArimaData& data, std::vector<double> theta, double lastRss,
                              const ArimaEstimationOptions& options) {
  if (!Valid(data, theta)) {
    ArimaEstimate out;
    out.theta = theta;
    return out;
  }
  return RestartCls(ArimaObjective(data), std::move(theta), lastRss, options);
}

}  // namespace tav
