#pragma once
// The simplex runs of the estimation form, off the window's thread: one
// click on Start runs the engine's sequence (num/optim/nelder_mead.h) from
// the start values: runs restarted from the last best vertex until a
// restart confirms the minimum or the restarts reach their cap, and on
// while the user's automatic restart is ticked. The worker owns its
// objective (and with it the model workspace); the window's thread only
// reads the notes the runner posts to it and sets the two flags, the
// automatic restart and the interrupt, which the worker reads before every
// iteration and after every run.
//
// Progress and results reach the window through `post`, which runs a call
// on the window's thread (ui::Post in the form; a test may run it at once).
// The runs are the same as the same runs in one thread: the worker draws
// its uniform numbers from the stream of the request's seed.
//
// The runner is free for the next Start before the sequence's end is
// posted: a click on "Restart iteration" made as soon as the window shows
// the end is never refused.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "num/nonlinear/nonlinear_objective.h"
#include "num/optim/nelder_mead.h"

namespace tav {

struct SimplexRunRequest {
  NonlinearObjectiveInputs objective;
  std::vector<double> start;
  SimplexStoppingRules rules;
  uint32_t seed = 0;  // of the start simplices' uniform numbers
  int maxRestarts = kDefaultSimplexRestarts;
  int seeds = kDefaultSimplexSeeds;  // sequences from the start values, the best of them taken
  // Called on the worker after an evaluation that failed (debug log); may be empty.
  std::function<void(const NonlinearObjective&, std::span<const double> b, const ModelValueResult&)> failed;
};

// An owned copy of an engine progress note, for the window's thread.
struct SimplexNote {
  SimplexProgress::Kind kind = SimplexProgress::Kind::StartSimplex;
  double percent = 0.0;
  double iteration = 0.0;
  double best = 0.0;
  std::vector<double> bestPoint;
};

struct SimplexRunnerEvents {
  std::function<void(std::function<void()>)> post;
  // Each run's start: the objective at its start point.
  std::function<void(double f, const std::vector<double>& b)> runStarted;
  // Progress of the start simplex (every trial point) and of the iterations
  // (at most about every 50 ms, and always the first of a run).
  std::function<void(const SimplexNote&)> progress;
  std::function<void(const SimplexResult&)> runFinished;
  // After the last run, posted last: how the sequence ended.
  std::function<void(const SimplexSequenceResult&)> finished;
};

class SimplexRunner {
 public:
  SimplexRunner() = default;
  ~SimplexRunner();  // interrupts a run still going and waits for it
  SimplexRunner(const SimplexRunner&) = delete;
  SimplexRunner& operator=(const SimplexRunner&) = delete;

  // Starts the runs on a new thread, clearing an interrupt left from the
  // runs before; false only while a previous start is still running, which
  // no longer holds once its `finished` has been posted.
  bool Start(SimplexRunRequest request, SimplexRunnerEvents events);
  bool Running() const { return running_->load(); }

  void SetAutoRestart(bool on) { autoRestart_->store(on); }
  bool AutoRestart() const { return autoRestart_->load(); }
  void SetInterrupt(bool on) { interrupt_->store(on); }
  bool Interrupted() const { return interrupt_->load(); }

  // Interrupts the run and waits until the worker has ended.
  void Stop();

 private:
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> autoRestart_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> interrupt_ = std::make_shared<std::atomic<bool>>(false);
};

// Whether Continue would refuse the estimates b as singular: the average
// outer product of the derivatives of the model value over the sample
// cannot be inverted, as where a parameter does not move the model at any
// observation. Moments are judged by another matrix: never refused here.
bool DerivativesSingularAt(const NonlinearObjectiveInputs& model, std::span<const double> b);

// The runs of one Start in the calling thread, as the worker makes them:
// the engine's sequence from request.start, restarted besides while
// autoRestart() holds after a run. A sequence that converged where
// Continue would refuse its solution as singular ends SingularMatrix: the
// spread rule is met on a flat as well as at a minimum. Used by the worker, which posts
// `finished` itself once it is free (the result is returned for it); tests
// compare it with the threaded runs.
SimplexSequenceResult RunSimplexSequence(const SimplexRunRequest& request, const SimplexRunnerEvents& events,
                                         const std::function<bool()>& autoRestart,
                                         const std::function<bool()>& interrupted);

}  // namespace tav
