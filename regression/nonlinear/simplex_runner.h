#pragma once
// The simplex runs of the estimation form, off the window's thread through
// the suite's long-work helper (forms/long_work.h): one click on Start runs
// the engine's sequence (num/optim/nelder_mead.h) from the start values:
// runs restarted from the last best vertex until a restart confirms the
// minimum or the restarts reach their cap, and on while the user's
// automatic restart is ticked. The worker owns its objective (and with it
// the model workspace); the window's thread only sees the notes and
// milestones handed to it and sets the two flags, the automatic restart
// and the interrupt, which the worker reads before every iteration and
// after every run.
//
// The runs are the same as the same runs in one thread: the worker draws
// its uniform numbers from the stream of the request's seed.
#include <atomic>
#include <functional>
#include <span>
#include <vector>

#include "forms/long_work.h"
#include "num/nonlinear/nonlinear_objective.h"
#include "num/optim/nelder_mead.h"
#include "platform/ui.h"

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
  int run = 0;  // of the sequence, from 0
};

// The note of p, for a run (or another part of the work) counted from 0.
SimplexNote SimplexNoteOf(const SimplexProgress& p, int run);

// What a sequence tells as it goes, on the thread that runs it.
struct SimplexSequenceEvents {
  // Each run's start: the objective at its start point.
  std::function<void(double f, std::span<const double> b)> runStarted;
  // Progress of the start simplex (every trial point) and of the iterations
  // (at most about every 50 ms, and always the first of a run).
  std::function<void(SimplexNote&&)> progress;
  std::function<void(const SimplexResult&)> runFinished;
};

// Whether Continue would refuse the estimates b as singular: the average
// outer product of the derivatives of the model value over the sample
// cannot be inverted, as where a parameter does not move the model at any
// observation. Moments are judged by another matrix: never refused here.
bool DerivativesSingularAt(const NonlinearObjectiveInputs& model, std::span<const double> b);

// The runs of one Start in the calling thread: the engine's sequence from
// request.start, restarted besides while autoRestart() holds after a run. A
// sequence that converged where Continue would refuse its solution as
// singular ends SingularMatrix (singularHereOnly where the matrix is not
// singular at request.start), and one that converged where the objective
// does not move in a parameter (FlatSimplexCoordinates) FlatDirection, the
// last run's ending too: the spread rule is met on a flat as well as at a
// minimum. Each seed's end in seedEnds is judged so, and one that
// converged on a bound ends OnBound there.
SimplexSequenceResult RunSimplexSequence(const SimplexRunRequest& request, const SimplexSequenceEvents& events,
                                         const std::function<bool()>& autoRestart,
                                         const std::function<bool()>& interrupted);
// Whether the solution of such runs converged on a bound (SimplexBoundSides):
// its seed's end says so.
bool SolutionOnBound(const SimplexSequenceResult& result);

// The user's two switches over the runs, read by the worker: they must
// outlive the work (a form declares them before its SimplexWork).
struct SimplexRunSwitches {
  std::atomic<bool> autoRestart{false};
  std::atomic<bool> interrupt{false};
};

// What the window is shown of the runs, on its thread: every run's start
// and end, in order; the latest progress note at most every 50 ms, never
// one of a run whose end has been shown; then how the sequence ended.
struct SimplexRunView {
  std::function<void(double f, const std::vector<double>& b)> runStarted;
  std::function<void(const SimplexNote&)> progress;
  std::function<void(const SimplexResult&)> runFinished;
  std::function<void(SimplexSequenceResult&&)> finished;
};

using SimplexWork = LongWork<SimplexSequenceResult, SimplexNote>;

// Starts the runs on `work`, clearing an interrupt left from the runs
// before; `navigating` stays disabled until `finished`. The runs end as
// interrupted when the work is cancelled (the form goes). False while runs
// are still going (until their `finished`).
bool StartSimplexRuns(SimplexWork& work, const std::vector<ui::Control*>& navigating, SimplexRunRequest request,
                      SimplexRunSwitches& switches, SimplexRunView view);

}  // namespace tav
