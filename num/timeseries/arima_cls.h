#pragma once
// Conditional least squares for a regression with multiplicative seasonal
// ARMA errors, y(t) = b'x(t) + u(t), u(t) following the model of the ARMA
// filter (num/timeseries/arma_filter.h). The objective is the sum of the
// squared conditional residuals e(t) over the whole estimation sample, the
// first observations included, every pre-sample value taken as zero.
//
// The parameter vector theta holds b(1..kx), then the ARMA coefficients in
// the filter's group order. `inUse` counts the leading parameters that
// enter: the estimation adds the ARMA coefficients one at a time.
#include <Eigen/Core>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/core/numeric_status.h"
#include "num/optim/nelder_mead.h"
#include "num/optim/simplex_stopping_rules.h"
#include "num/timeseries/arma_filter.h"

namespace tav {

// The regression coefficients are bounded so that a runaway simplex is
// refused instead of overflowing; the ARMA coefficients are not bounded.
inline constexpr double kArimaCoefficientBound = 1e15;
inline constexpr double kArimaRejected = 1e30;

struct ArimaData {
  // Positions 1..M from the first observation of the estimation sample on:
  // the first `sampleSize` form the sample; later ones are out of sample.
  // y is NaN where the series is not known.
  Eigen::VectorXd y;
  Eigen::MatrixXd x;  // M x kx, the deterministic regressors
  int sampleSize = 0;
  ArmaLagLists lags;
  int season = 1;

  int positions() const { return static_cast<int>(y.size()); }
  int kx() const { return static_cast<int>(x.cols()); }
  int parameterCount() const { return kx() + lags.Count(); }
};

// The residuals e(1..rows) (rows from the first position; y known there).
ArmaFilterStatus ArimaResiduals(const ArimaData& data, std::span<const double> theta, int inUse, int rows,
                                std::vector<double>& e);

// The one-step fitted values g over all positions: y(t) - e(t) where y is
// known, and where it is not b'x(t) plus the prediction of u(t) from the
// past (the unknown error counted as zero).
ArmaFilterStatus ArimaFittedValues(const ArimaData& data, std::span<const double> theta, int inUse,
                                   std::vector<double>& g);

// The sum of squared residuals over the sample, or kArimaRejected for a
// regression coefficient beyond the bound, a filter fault or an overflow.
// The sum is kept at full precision: a single-precision objective stops the
// simplex some 1e-4 relative away from the minimum.
double ConditionalRss(const ArimaData& data, std::span<const double> theta, int inUse, std::vector<double>& work);

// Start values: the least-squares b of y on x over the sample (zeros when
// there are no regressors or their moment matrix is singular), ARMA zeros.
std::vector<double> ArimaStartValues(const ArimaData& data);

// One simplex run over the first inUse parameters of theta (the later ones
// held where they are), its start simplex built by a line search along each
// coordinate with the first step lineSearchStep (of the size of each of the
// first regressionCount parameters, the regression coefficients, times it):
// the one run of every ARIMA
// estimation, whatever order it runs its stages in. MinimizeClsObjective
// takes any conditional sum of squares (a regression with ARMA errors has
// its own); MinimizeArimaRss is it for the ARIMA model's RSS.
SimplexResult MinimizeClsObjective(const SimplexObjective& f, std::span<const double> theta, int inUse,
                                   const SimplexStoppingRules& rules, double lineSearchStep,
                                   const SimplexCallbacks& callbacks = {}, int regressionCount = 0);
SimplexResult MinimizeArimaRss(const ArimaData& data, std::span<const double> theta, int inUse,
                               const SimplexStoppingRules& rules, double lineSearchStep,
                               const SimplexCallbacks& callbacks = {});

// The restarts of a conditional least-squares estimate on the simplex
// engine's sequence (num/optim/nelder_mead.h): runs over all parameters from
// the last solution until one lowers the objective by no more than
// confirmingShare of its value at theta, at most `cap` restarts after the
// first run. Both that fall and the spread rule are relative to the size of
// the sum of squares, so that the runs stop at the same point whatever units
// the data are kept in.
struct ClsRestarts {
  SimplexStoppingRules rules;
  double lineSearchStep = 1e-5;
  int regressionCount = 0;  // the leading parameters whose first step is relative (MinimizeClsObjective)
  int cap = 0;
  double confirmingShare = 1e-12;
  std::optional<double> firstFallFrom;  // the first run's fall counts from it, when set
  bool reuseStartValues = false;
};
SimplexSequenceResult MinimizeClsSequence(const SimplexObjective& f, std::span<const double> theta,
                                          const ClsRestarts& restarts, const SimplexSequenceCallbacks& callbacks = {});

struct ArimaEstimationOptions {
  SimplexStoppingRules rules;         // the suite's defaults (a tight threshold)
  bool autoRestart = true;            // restart from the last solution while it improves
  double restartImprovement = 1e-12;  // the improvement of the RSS, as a share of it, at which restarts stop
  int maxRestarts = 200;              // a cap on automatic restarts
  double lineSearchStep = 1e-5;       // of the start simplex
  // Before every run: the number of parameters in use and the start point.
  std::function<void(int inUse, std::span<const double> start, bool sequential)> runStarted;
  std::function<void(double iteration, double best, std::span<const double> point)> progress;
  // Polled before every iteration and between the runs; true stops at once
  // with the best point so far and the ending Interrupted.
  std::function<bool()> interrupted;
  // A run whose start simplex is flat (the objective does not move along
  // any coordinate) ends the runs as Flat instead of counting as converged.
  bool flatIsFailure = false;
};

struct [[nodiscard]] ArimaEstimate {
  std::vector<double> theta;
  double rss = kArimaRejected;
  double startRss = kArimaRejected;  // at the start of the full runs
  double lastImprovement = 0;        // of the last restart (RSS before minus after)
  NumericStatus status = NumericStatus::InvalidInput;
  IterationEnding ending = IterationEnding::InvalidInput;
  int runs = 0;
  double lastIterations = 0;  // the counter of the last run
  long evaluations = 0;
};

// Start: the ARMA coefficients added one at a time (each stage minimising
// over the parameters in use so far, the later ones left out), then a run
// over all of them, then restarts from the last solution while
// options.autoRestart and the RSS still falls by more than the threshold.
ArimaEstimate EstimateArimaCls(const ArimaData& data, std::vector<double> start, const ArimaEstimationOptions& options);

// Restarts only (the form's Restart): runs over all parameters from theta.
ArimaEstimate RestartArimaCls(const ArimaData& data, std::vector<double> theta, double lastRss,
                              const ArimaEstimationOptions& options);

// The same runs on any regression with ARMA errors whose conditional RSS a
// function gives (a nonlinear regression through the model evaluator): the
// first `regressionCount` parameters always enter, the ARMA coefficients
// after them are added one at a time. rss(theta, inUse) returns
// kArimaRejected where it refuses the parameters.
struct ClsObjective {
  int regressionCount = 0;
  int parameterCount = 0;
  std::function<double(std::span<const double> theta, int inUse)> rss;
};
ArimaEstimate EstimateCls(const ClsObjective& objective, std::vector<double> start,
                          const ArimaEstimationOptions& options);
ArimaEstimate RestartCls(const ClsObjective& objective, std::vector<double> theta, double lastRss,
                         const ArimaEstimationOptions& options);

}  // namespace tav
