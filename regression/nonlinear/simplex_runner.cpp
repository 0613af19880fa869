#include "regression/nonlinear/simplex_runner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "num/nonlinear/nonlinear_estimate.h"
#include "num/nonlinear/nonlinear_inference.h"

namespace tav {
namespace {

using Clock = std::chrono::steady_clock;
// Notes in between would be passed over by the window anyway; a simplex
// iteration may take far less than copying its note.
constexpr auto kProgressInterval = kLongWorkBeat;

// The end of the seed whose solution the sequence took.
template <class Result>
auto BestSeedEnd(Result& result) {
  return std::find_if(result.seedEnds.begin(), result.seedEnds.end(),
                      [&](const SimplexSeedEnd& end) { return end.seed == result.seed && end.f == result.best.f; });
}

}  // namespace

bool SolutionOnBound(const SimplexSequenceResult& result) {
  const auto best = BestSeedEnd(result);
  return best != result.seedEnds.end() && best->ending == IterationEnding::OnBound;
}

bool DerivativesSingularAt(const NonlinearObjectiveInputs& model, std::span<const double> b) {
  if (model.mode != ObjectiveMode::SumOfSquares && model.mode != ObjectiveMode::NegativeLogLikelihood) return false;
  // The sample holds the estimation sample's rows, Y first: its X columns
  // at every row in the sample are what Continue averages over.
  const Eigen::Index q = model.program.initialVariables;
  if (q + 1 > model.data.cols() || model.data.rows() == 0) return false;
  const Eigen::MatrixXd x = model.data.middleCols(1, q);
  const std::vector<ObservationFlag> flags(static_cast<size_t>(x.rows()), ObservationFlag{1, 1, 1});
  ModelWorkspace ws(model.program);
  const DerivativeSeries d = ModelValueDerivatives(model.program, model.data, x, flags, b, 0.0, model.options, ws);
  // A model that fails there is reported by Continue in its own words.
  if (d.status != NumericStatus::Success) return false;
  return InvertOuterProduct(AverageOuterProduct(d.values, flags)).failure == VarianceFailure::Singular;
}

SimplexNote SimplexNoteOf(const SimplexProgress& p, int run) {
  return {p.kind, p.percent, p.iteration, p.best, {p.bestPoint.begin(), p.bestPoint.end()}, run};
}

SimplexSequenceResult RunSimplexSequence(const SimplexRunRequest& request, const SimplexSequenceEvents& events,
                                         const std::function<bool()>& autoRestart,
                                         const std::function<bool()>& interrupted) {
  NonlinearObjective objective(request.objective);
  const SimplexObjective f = [&](std::span<const double> b) {
    const ModelValueResult r = objective.Evaluate(b);
    if (r.status != NumericStatus::Success && request.failed) request.failed(objective, b, r);
    return r.value;
  };
  SimplexInputs inputs;
  inputs.start = request.start;
  inputs.lower = request.objective.lower;
  inputs.upper = request.objective.upper;
  inputs.rules = request.rules;
  inputs.rejectedValue = kFailedObjective;

  Clock::time_point lastNote{};
  bool firstIteration = true;
  int run = -1;
  SimplexSequenceCallbacks callbacks;
  callbacks.interrupted = interrupted;
  callbacks.keepRestarting = autoRestart;
  callbacks.progress = [&](const SimplexProgress& p) {
    if (!events.progress) return;
    if (p.kind == SimplexProgress::Kind::Iteration) {
      const Clock::time_point now = Clock::now();
      if (!firstIteration && now - lastNote < kProgressInterval) return;
      firstIteration = false;
      lastNote = now;
    }
    events.progress(SimplexNoteOf(p, run));
  };
  callbacks.runStarted = [&](double f0, std::span<const double> start) {
    firstIteration = true;
    ++run;
    if (events.runStarted) events.runStarted(f0, start);
  };
  callbacks.runFinished = [&](const SimplexResult& result) {
    if (events.runFinished) events.runFinished(result);
  };
  SimplexSequenceOptions options;
  options.seed = request.seed;
  options.maxRestarts = request.maxRestarts;
  options.seeds = request.seeds;
  // The model's objective depends on b alone.
  options.reuseStartValues = true;
  SimplexSequenceResult result = MinimizeSimplexSequence(f, inputs, options, callbacks);
  // Every seed's sequence that met the stopping rule is judged as the
  // solution is, so that the text says how the others ended as well.
  for (SimplexSeedEnd& end : result.seedEnds) {
    if (end.ending != IterationEnding::Converged) continue;
    if (DerivativesSingularAt(request.objective, end.b)) {
      end.ending = IterationEnding::SingularMatrix;
      continue;
    }
    // Near such a point the matrix can still be inverted, and the estimates
    // would go on as converged with a t-value of 0.
    end.flat =
        FlatSimplexCoordinates(f, end.b, end.f, inputs.lower, inputs.upper, inputs.rules.r, inputs.rejectedValue);
    if (!end.flat.empty()) {
      end.ending = IterationEnding::FlatDirection;
      continue;
    }
    // The probes towards the bounds may be refused: no failure for the log.
    const SimplexObjective quiet = [&](std::span<const double> b) { return objective(b); };
    for (const BoundSide side : SimplexBoundSides(quiet, end.b, end.f, inputs.lower, inputs.upper, inputs.rules.r,
                                                  inputs.measure, inputs.rejectedValue))
      if (side != BoundSide::Interior) end.ending = IterationEnding::OnBound;
  }
  if (!result.converged()) return result;
  const auto best = BestSeedEnd(result);
  if (best == result.seedEnds.end()) return result;
  // On a bound the solution still converged: its text names the parameters there.
  if (best->ending == IterationEnding::SingularMatrix) {
    result.ending = IterationEnding::SingularMatrix;
    result.singularHereOnly = !DerivativesSingularAt(request.objective, request.start);
  } else if (best->ending == IterationEnding::FlatDirection) {
    result.flatCoordinates = best->flat;
    result.ending = result.lastStop = IterationEnding::FlatDirection;
  }
  return result;
}

bool StartSimplexRuns(SimplexWork& work, const std::vector<ui::Control*>& navigating, SimplexRunRequest request,
                      SimplexRunSwitches& switches, SimplexRunView view) {
  if (work.Running()) return false;
  // An interruption of the runs before must not stop these as soon as
  // their start simplex is built.
  switches.interrupt.store(false);
  // The runs whose end the window has shown: a note of one of them, taken
  // at the next beat, would put an older line over its end.
  auto endsShown = std::make_shared<int>(0);
  auto runWork = [request = std::move(request), &switches, started = view.runStarted, ended = view.runFinished,
                  endsShown](SimplexWork::Task& task) {
    SimplexSequenceEvents events;
    if (started)
      events.runStarted = [&task, started](double f0, std::span<const double> b) {
        task.post([started, f0, b = std::vector<double>(b.begin(), b.end())] { started(f0, b); });
      };
    events.progress = [&task](SimplexNote&& note) { task.report(std::move(note)); };
    events.runFinished = [&task, ended, endsShown](const SimplexResult& r) {
      task.post([ended, endsShown, r] {
        ++*endsShown;
        if (ended) ended(r);
      });
    };
    return RunSimplexSequence(
        request, events, [&] { return switches.autoRestart.load(); },
        [&] { return switches.interrupt.load() || task.cancelled(); });
  };
  SimplexWork::Events events;
  events.progress = [progress = std::move(view.progress), endsShown](const SimplexNote& note) {
    if (progress && note.run >= *endsShown) progress(note);
  };
  events.finished = std::move(view.finished);
  return work.Start(navigating, std::move(runWork), std::move(events));
}

}  // namespace tav
