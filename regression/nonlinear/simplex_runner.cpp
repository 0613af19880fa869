#include "regression/nonlinear/simplex_runner.h"

#include <chrono>
#include <utility>

#include "num/nonlinear/nonlinear_inference.h"

namespace tav {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

void Post(const SimplexRunnerEvents& events, std::function<void()> f) {
  if (events.post)
    events.post(std::move(f));
  else
    f();
}

}  // namespace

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

SimplexSequenceResult RunSimplexSequence(const SimplexRunRequest& request, const SimplexRunnerEvents& events,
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
    SimplexNote note{p.kind, p.percent, p.iteration, p.best, {p.bestPoint.begin(), p.bestPoint.end()}};
    Post(events, [progress = events.progress, note = std::move(note)] { progress(note); });
  };
  callbacks.runStarted = [&](double f0, std::span<const double> start) {
    firstIteration = true;
    if (events.runStarted)
      Post(events,
           [started = events.runStarted, f0, b = std::vector<double>(start.begin(), start.end())] { started(f0, b); });
  };
  callbacks.runFinished = [&](const SimplexResult& result) {
    if (events.runFinished) Post(events, [done = events.runFinished, result] { done(result); });
  };
  SimplexSequenceOptions options;
  options.seed = request.seed;
  options.maxRestarts = request.maxRestarts;
  options.seeds = request.seeds;
  // The model's objective depends on b alone.
  options.reuseStartValues = true;
  SimplexSequenceResult result = MinimizeSimplexSequence(f, inputs, options, callbacks);
  if (result.converged() && DerivativesSingularAt(request.objective, result.best.b))
    result.ending = IterationEnding::SingularMatrix;
  return result;
}

SimplexRunner::~SimplexRunner() { Stop(); }

bool SimplexRunner::Start(SimplexRunRequest request, SimplexRunnerEvents events) {
  if (running_->load()) return false;
  if (worker_.joinable()) worker_.join();
  // An interruption of the runs before must not stop this one as soon as
  // its start simplex is built.
  interrupt_->store(false);
  running_->store(true);
  worker_ = std::thread([request = std::move(request), events = std::move(events), running = running_,
                         autoRestart = autoRestart_, interrupt = interrupt_]() mutable {
    const SimplexSequenceResult result = RunSimplexSequence(
        request, events, [&] { return autoRestart->load(); }, [&] { return interrupt->load(); });
    // Free before the end is shown, so that a click on the window's restart
    // at that moment finds the runner free (Start joins this thread).
    running->store(false);
    if (events.finished) Post(events, [finished = events.finished, result] { finished(result); });
  });
  return true;
}

void SimplexRunner::Stop() {
  if (!worker_.joinable()) return;
  autoRestart_->store(false);
  interrupt_->store(true);
  worker_.join();
}

}  // namespace tav
