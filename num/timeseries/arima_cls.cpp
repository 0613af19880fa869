#include "num/timeseries/arima_cls.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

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

bool Valid(const ArimaData& data, const std::vector<double>& start) {
  return data.sampleSize > 0 && data.sampleSize <= data.positions() && data.x.rows() == data.y.size() &&
         data.parameterCount() > 0 && static_cast<int>(start.size()) == data.parameterCount();
}

}  // namespace

ArmaFilterStatus ArimaResiduals(const ArimaData& data, std::span<const double> theta, int inUse, int rows,
                                std::vector<double>& e) {
  e.resize(static_cast<size_t>(rows));
  for (int t = 0; t < rows; ++t) e[static_cast<size_t>(t)] = data.y(t) - RegressionPart(data, theta, inUse, t);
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
  if (!ArimaResiduals(data, theta, inUse, data.sampleSize, work).ok()) return kArimaRejected;
  double sum = 0;
  for (double e : work) sum += e * e;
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

SimplexResult MinimizeArimaRss(const ArimaData& data, std::span<const double> theta, int inUse,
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
  std::vector<double> work;
  const SimplexObjective f = [&data, &work, inUse](std::span<const double> x) {
    return ConditionalRss(data, x, inUse, work);
  };
  // The line-search start simplex draws no random numbers.
  const UniformSource noRandom = [] { return 0.5f; };
  return MinimizeSimplex(f, in, noRandom, callbacks);
}

namespace {

class ClsRunner {
 public:
  ClsRunner(const ArimaData& data, const ArimaEstimationOptions& options) : data_(data), options_(options) {}

  // One simplex run over the first inUse parameters of theta (all of them
  // enter the objective only up to inUse).
  SimplexResult Run(std::vector<double>& theta, int inUse, bool sequential, ArimaEstimate& out) {
    if (options_.runStarted) options_.runStarted(inUse, theta, sequential);
    SimplexCallbacks cb;
    if (options_.progress)
      cb.progress = [this](const SimplexProgress& p) {
        if (p.kind == SimplexProgress::Kind::Iteration) options_.progress(p.iteration, p.best, p.bestPoint);
      };
    SimplexResult r = MinimizeArimaRss(data_, theta, inUse, options_.rules, options_.lineSearchStep, cb);
    ++out.runs;
    out.evaluations += r.evaluations;
    out.lastIterations = r.iterations;
    if (r.stop != SimplexStop::InvalidInput) theta = r.b;
    return r;
  }

  // Full runs with restarts from `theta`, whose RSS is lastRss.
  void FullRuns(std::vector<double>& theta, double lastRss, ArimaEstimate& out) {
    const int k = data_.parameterCount();
    int restarts = 0;
    for (;;) {
      const SimplexResult r = Run(theta, k, false, out);
      out.lastImprovement = lastRss - r.f;
      out.rss = r.f;
      out.theta = theta;
      if (r.stop == SimplexStop::IterationLimit) {
        out.ending = ArimaEnding::IterationLimit;
        break;
      }
      if (r.stop == SimplexStop::Rejected) {
        out.ending = ArimaEnding::Rejected;
        break;
      }
      if (!options_.autoRestart || !(out.lastImprovement > options_.restartImprovement)) {
        out.ending = ArimaEnding::Converged;
        break;
      }
      if (restarts >= options_.maxRestarts) {
        out.ending = ArimaEnding::StillImproving;
        break;
      }
      ++restarts;
      lastRss = r.f;
    }
    out.status =
        out.ending == ArimaEnding::Converged
            ? NumericStatus::Success
            : (out.ending == ArimaEnding::Rejected ? NumericStatus::NumericalIssue : NumericStatus::NoConvergence);
  }

  double Rss(const std::vector<double>& theta) { return ConditionalRss(data_, theta, data_.parameterCount(), work_); }

 private:
  const ArimaData& data_;
  const ArimaEstimationOptions& options_;
  std::vector<double> work_;
};

}  // namespace

ArimaEstimate EstimateArimaCls(const ArimaData& data, std::vector<double> start,
                               const ArimaEstimationOptions& options) {
  ArimaEstimate out;
  out.theta = start;
  if (!Valid(data, start)) return out;
  ClsRunner runner(data, options);
  const int kx = data.kx(), k = data.parameterCount();
  for (int inUse = kx + 1; inUse <= k; ++inUse) (void)runner.Run(start, inUse, true, out);
  out.startRss = runner.Rss(start);
  // The first full run has no earlier solution: its improvement counts
  // from the RSS at its start point.
  runner.FullRuns(start, out.startRss, out);
  return out;
}

ArimaEstimate RestartArimaCls(const ArimaData& data, std::vector<double> theta, double lastRss,
                              const ArimaEstimationOptions& options) {
  ArimaEstimate out;
  out.theta = theta;
  if (!Valid(data, theta)) return out;
  ClsRunner runner(data, options);
  out.startRss = runner.Rss(theta);
  runner.FullRuns(theta, lastRss, out);
  return out;
}

}  // namespace tav
