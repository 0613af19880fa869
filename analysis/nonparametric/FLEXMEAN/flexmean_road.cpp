/*
 * Turns a run's sample into two SMINK window widths and then into values of the regression
 * function on a plot grid. FindFlexmeanWidths checks the sample, searches the density width,
 * builds the regression model at that width and searches the regression width on the model.
 * ComputeFlexmeanGrid needs the model and the regression width in the run first, and evaluates a
 * curve for one X or a surface for two. Both spread their work over a block pool, look at a cancel
 * flag, and end in a result, a cancellation or a sentence in failure.
 */
#include "analysis/nonparametric/FLEXMEAN/flexmean_road.h"

#include <cstdint>
#include <limits>

#include "num/core/block_pool.h"
#include "num/core/square_range.h"
#include "num/nonparametric/regression_grid.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/too_large_text.h"
#include "text/nonparametric/smink_regression_text.h"

namespace tav {
namespace {

// A null flag means the work cannot be cancelled.
bool FlexmeanStopped(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

std::string FlexmeanPointText(const FlexmeanRun& run, const double* point) {
  if (run.p() == 1) return "X = " + Whole(point[0]);
  return "X(1) = " + Whole(point[0]) + ", X(2) = " + Whole(point[1]);
}

// The widths' search over the pool, with the progress before each point.
SminkGridSearch FlexmeanSearch(const FlexmeanRun& run, bool regression,
                               const std::function<SminkValue(double)>& criterion,
                               const std::function<void(bool, double, int, int)>& progress,
                               const std::atomic<bool>* cancel) {
  const int points = run.gridPoints;
  // The spacing from gamma0 to 1 for the progress report: gamma0 = 0.5 with 6 points gives 0.1, so
  // after 2 points the next is reported as 0.7. A single point gets step 0 instead of a division
  // by zero.
  const double step = points > 1 ? (1 - run.gamma0) / (points - 1) : 0;
  if (progress) progress(regression, run.gamma0, 0, points);
  return SearchSminkGamma(run.gamma0, points, criterion, [&](int done, int of) {
    if (FlexmeanStopped(cancel)) return false;
    // After the last point done equals of, and there is no next gamma to report.
    if (done < of && progress) progress(regression, done * step + run.gamma0, done, of);
    return true;
  });
}

}  // namespace

SminkSettings FlexmeanSminkSettings() { return SminkSettings{.unitTolerance = 1e-7}; }

std::string FlexmeanFailureText(SminkFailure failure) { return std::string(SminkFailureText(failure)) + "."; }

std::string FlexmeanSampleFailure(const FlexmeanRun& run) {
  // The dimension goes first because the code below reads one or two names and columns.
  if (run.p() < 1 || run.p() > 2) return FlexmeanFailureText(SminkFailure::BadDimension);
  if (run.n() < 2) return FlexmeanFailureText(SminkFailure::TooFewObservations);
  for (int j = 0; j < run.p(); ++j) {
    std::string why = SquareRangeText(SquareRangeOf(run.x.col(j)), "The values of X variable " + run.xNames[j]);
    if (!why.empty()) return why;
  }
  if (std::string why = SquareRangeText(SquareRangeOf(run.y), "The values of Y variable " + run.yName); !why.empty())
    return why;
  // Both on the standardized X: for X near 1E-150 or 1E+150 the cross
  // products of X itself leave the doubles.
  const SminkSampleResult sample = MakeSminkSample(run.x);
  if (sample.failure == SminkFailure::None && !SminkLeastSquaresSingular(sample.sample)) return {};
  if (run.p() == 1) return "X variable " + run.xNames[0] + " is (almost) constant!";
  return "X variables " + run.xNames[0] + " and " + run.xNames[1] +
         " are multicollinear, or one of them is almost constant!";
}

FlexmeanWidths FindFlexmeanWidths(const FlexmeanRun& run, const std::function<void(bool, double, int, int)>& progress,
                                  const std::atomic<bool>* cancel) {
  FlexmeanWidths w;
  w.failure = FlexmeanSampleFailure(run);
  if (!w.failure.empty()) return w;
  BlockPool pool(BlockPool::DefaultWorkers(64));
  const SminkSettings settings = FlexmeanSminkSettings();
  // Records why the work ended and hands back w, still without a model. A cancellation sets only
  // the flag and leaves failure empty, so callers must look at both.
  const auto failed = [&w, &run](SminkFailure f) {
    if (f == SminkFailure::Cancelled) {
      w.cancelled = true;
    } else {
      w.failure = (run.optimize ? "Error in computing gamma: "
                                : "The SMINK estimation at gamma = " + SminkWidthText(run.gamma0) + " fails: ") +
                  FlexmeanFailureText(f);
    }
    return w;
  };
  w.densityGamma = w.regressionGamma = run.gamma0;
  if (run.optimize) {
    const SminkSampleResult sample = MakeSminkSample(run.x);
    if (sample.failure != SminkFailure::None) return failed(sample.failure);
    const SminkGridSearch d = FlexmeanSearch(
        run, false, [&](double g) { return SminkDensityCriterion(sample.sample, g, settings, &pool); }, progress,
        cancel);
    if (!d.Ok()) return failed(d.failure);
    w.densityGamma = d.best;
  }
  // The model is built at the density width, so this has to follow the first search and precede
  // the second, whose criterion is evaluated on the model.
  SminkRegressionSetup setup = MakeSminkRegression(run.y, run.x, w.densityGamma, settings, &pool);
  if (!setup.Ok()) return failed(setup.failure);
  auto model = std::make_shared<SminkRegressionModel>(std::move(setup.model));
  if (run.optimize) {
    const SminkGridSearch r = FlexmeanSearch(
        run, true, [&](double g) { return SminkRegressionCriterion(*model, g, &pool); }, progress, cancel);
    if (!r.Ok()) return failed(r.failure);
    w.regressionGamma = r.best;
  }
  // Set last, so a model in the result means both widths are final.
  w.model = std::move(model);
  return w;
}

FlexmeanGrid ComputeFlexmeanGrid(const FlexmeanRun& run, const double lower[2], const double upper[2],
                                 const int points[2], std::atomic<long>* done, const std::atomic<bool>* cancel) {
  FlexmeanGrid g;
  if (!run.model) {
    g.failure = "The window widths are not fixed yet.";
    return g;
  }
  const SminkRegressionModel& model = *run.model;
  const double gamma = run.regressionGamma;
  // A cancelled point answers false just like one that cannot be computed, so the flag is looked
  // at again before the status is turned into a sentence.
  const PointEstimate f = [&](const double* point, double& value) {
    if (FlexmeanStopped(cancel)) return false;
    const SminkValue m = SminkRegressionAt(model, point, gamma);
    value = m.value;
    if (done != nullptr) ++*done;
    return m.Ok();
  };
  BlockPool pool(BlockPool::DefaultWorkers(64));
  double failedAt[2] = {0, 0};
  GridEvaluation e;
  if (run.p() == 1) {
    e = EvaluateCurve(lower[0], upper[0], points[0], f, g.curve, &pool);
  } else {
    // The surface viewer reads at most 32767 values, the suite's 16-bit count.
    if (static_cast<long>(points[0]) * points[1] > std::numeric_limits<int16_t>::max()) {
      // 181 x 181 gives 32761 values and passes; 182 x 181 gives 32942 and is refused.
      g.failure = "The surface may have at most 32767 grid points: " + Whole(points[0]) + " x " + Whole(points[1]) +
                  " are too many.";
      return g;
    }
    g.surface.xName = run.xNames[0];
    g.surface.yName = run.xNames[1];
    g.surface.xMin = lower[0];
    g.surface.xMax = upper[0];
    g.surface.yMin = lower[1];
    g.surface.yMax = upper[1];
    g.surface.Mx = points[0];
    g.surface.My = points[1];
    e = EvaluateSurface(g.surface, f, &pool);
  }
  failedAt[0] = e.failedX;
  failedAt[1] = e.failedY;
  if (FlexmeanStopped(cancel)) {
    g.cancelled = true;
  } else if (e.status == NumericStatus::InvalidInput) {
    g.failure = FlexmeanFailureText(points[0] < 2 || (run.p() == 2 && points[1] < 2) ? SminkFailure::TooFewGridPoints
                                                                                     : SminkFailure::TooManyGridPoints);
  } else if (e.status != NumericStatus::Success) {
    // The evaluation hands back only the place of the failure, so the point is computed once more
    // to learn the cause. If it succeeds this time, the sentence says overflow.
    const SminkValue m = SminkRegressionAt(model, failedAt, gamma);
    g.failure = "The SMINK regression function cannot be computed at " + FlexmeanPointText(run, failedAt) + ": " +
                FlexmeanFailureText(m.Ok() ? SminkFailure::Overflow : m.failure);
  }
  return g;
}

}  // namespace tav
