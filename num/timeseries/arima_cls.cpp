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

SimplexResult MinimizeClsObjective(const SimplexObjective& f, std::span<const double> theta, int inUse,
                                   const SimplexStoppingRules& rules, double lineSearchStep,
                                   const SimplexCallbacks& callbacks) {
  SimplexInputs in;
  in.start.assign(theta.begin(), theta.end());
  in.lower.assign(theta.size(), -HUGE_VAL);
  in.upper.assign(theta.size(), HUGE_VAL);
  in.rules = rules;
  in.rejectedValue = kArimaRejected;
  in.startSimplex = SimplexStart::CoordinateLineSearch;
  in.lineSearchStep = lineSearchStep;
  in.varied = static_cast<size_t>(inUse);
  // The line-search start simplex draws no random numbers.
  const UniformSource noRandom = [] { return 0.5f; };
  return MinimizeSimplex(f, in, noRandom, callbacks);
}

SimplexResult MinimizeArimaRss(const ArimaData& data, std::span<const double> theta, int inUse,
                               const SimplexStoppingRules& rules, double lineSearchStep,
                               const SimplexCallbacks& callbacks) {
  std::vector<double> work;
  const SimplexObjective f = [&data, &work, inUse](std::span<const double> x) {
    return ConditionalRss(data, x, inUse, work);
  };
  return MinimizeClsObjective(f, theta, inUse, rules, lineSearchStep, callbacks);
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
    SimplexResult r = MinimizeClsObjective(f, theta, inUse, options_.rules, options_.lineSearchStep, cb);
    ++out.runs;
    out.evaluations += r.evaluations;
    out.lastIterations = r.iterations;
    if (r.stop != IterationEnding::InvalidInput) theta = r.b;
    return r;
  }

  // Full runs with restarts from `theta`, whose RSS is lastRss.
  void FullRuns(std::vector<double>& theta, double lastRss, ArimaEstimate& out) {
    const int k = objective_.parameterCount;
    int restarts = 0;
    for (;;) {
      const SimplexResult r = Run(theta, k, false, out);
      out.lastImprovement = lastRss - r.f;
      out.rss = r.f;
      out.theta = theta;
      if (r.stop == IterationEnding::Interrupted || Interrupted()) {
        out.ending = IterationEnding::Interrupted;
        break;
      }
      if (r.stop == IterationEnding::IterationLimit) {
        out.ending = IterationEnding::IterationLimit;
        break;
      }
      if (r.stop == IterationEnding::EvaluationFailed) {
        out.ending = IterationEnding::EvaluationFailed;
        break;
      }
      if (options_.flatIsFailure && r.stop == IterationEnding::Flat) {
        out.ending = IterationEnding::Flat;
        break;
      }
      if (!options_.autoRestart || !(out.lastImprovement > options_.restartImprovement)) {
        out.ending = IterationEnding::Converged;
        break;
      }
      if (restarts >= options_.maxRestarts) {
        out.ending = IterationEnding::StillImproving;
        break;
      }
      ++restarts;
      lastRss = r.f;
    }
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
