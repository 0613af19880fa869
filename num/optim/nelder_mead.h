#pragma once
// The Nelder-Mead simplex of the nonlinear estimation programs: minimises an
// objective that needs no derivatives, inside box bounds that the objective
// enforces itself (it returns the rejection value outside them).
//
// One run builds its start simplex around the start point b: for each
// coordinate i two random trial points, one towards the upper bound
// (x(i) + u (U(i) - x(i))) and one towards the lower bound
// (x(i) - u (x(i) - L(i))), u a fresh uniform draw each; the better of the
// two is vertex i (the upper one when both are equal), and b itself is the
// last vertex. The iterations then reflect (1), expand (2), contract (0.5) or
// shrink towards the best vertex (0.5), until the relative spread of the
// vertex values (fmax - fmin) / (max(|fmax|, |fmin|) + 1) falls below r (or
// its spread in the measure the inputs give, SimplexValueMeasure), the
// iteration count passes m, or the caller interrupts. Ties go as follows:
// among equal lowest values the vertex with the smaller index is the best;
// a reflection equal to the best value expands, one equal to the second
// worst contracts, and a contraction equal to the worst value shrinks.
//
// The run is a pure function of its inputs: the objective, the start point,
// the bounds, the rules and the stream of uniform numbers. It may run on any
// thread; progress goes out through a callback and the interrupt comes in
// through a predicate, both called on the running thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/core/numeric_status.h"
#include "num/optim/simplex_stopping_rules.h"

namespace tav {

struct SimplexProgress {
  enum class Kind : uint8_t {
    StartSimplex,  // a trial point of the start simplex was evaluated
    Iteration,     // the simplex is complete, or one more iteration is done
  };
  Kind kind = Kind::StartSimplex;
  double percent = 0.0;               // StartSimplex: share of the 2k trial points done, 0 to 100
  double iteration = 0.0;             // Iteration: the counter, 1 once the start simplex is complete
  double best = 0.0;                  // Iteration: the lowest vertex value
  std::span<const double> bestPoint;  // Iteration: that vertex (valid during the call only)
};

// How a run builds its start simplex.
enum class SimplexStart : uint8_t {
  // Random trial points towards the bounds (above); the default.
  RandomTowardsBounds,
  // A line search along each coordinate from the start point: the better
  // of x +- h (the plus side on a tie), then steps doubling in that
  // direction while the value falls (x +- h, +-3h, +-7h, ...); vertex i is
  // where the search along coordinate i stopped. It needs no bounds and no
  // random numbers, so unbounded parameters (ARMA coefficients) get a start
  // simplex scaled to the objective rather than to a bound interval.
  CoordinateLineSearch,
};

struct SimplexInputs {
  std::vector<double> start;         // the start point b, k values
  std::vector<double> lower, upper;  // the bounds the trial points are drawn within
  SimplexStoppingRules rules;        // r and m
  // What the spread rule (and a sequence's confirming rule) measures the
  // values in; the default is the rule above.
  SimplexValueMeasure measure;
  // Values at or above this, and NaN, mark points where the objective
  // refuses the parameters; a run whose best vertex keeps it has failed.
  double rejectedValue = 1e30;
  SimplexStart startSimplex = SimplexStart::RandomTowardsBounds;
  double lineSearchStep = 1e-5;  // h of CoordinateLineSearch
  // Coordinate i's own h where given (one per varied coordinate): a
  // parameter with the units of the data takes a step of its own size.
  std::vector<double> lineSearchSteps;
  // The objective is a step function of the parameters (a statistic of
  // residual signs): vertices that share one value lie on one step, which
  // is no sign of a minimum, so such a simplex ends the run as Flat at any
  // iteration, not only at the start.
  bool stepObjective = false;
  // Staged parameters: when above 0, only the first `varied` coordinates
  // move; the objective still receives all k values, the rest held at the
  // start point (a model whose later parameters are added one at a time).
  size_t varied = 0;
  // The objective at `start`, when the caller has it already: the run takes
  // it for the start point instead of evaluating the objective there again
  // (the objective must give the same value at the same point every time).
  std::optional<double> startValue;
};

// The objective at a point of k values.
using SimplexObjective = std::function<double(std::span<const double>)>;
// One uniform number in [0, 1) per call.
using UniformSource = std::function<float()>;

struct SimplexCallbacks {
  std::function<void(const SimplexProgress&)> progress;  // may be empty
  std::function<bool()> interrupted;                     // may be empty; polled before every iteration
};

struct [[nodiscard]] SimplexResult {
  std::vector<double> b;    // the best vertex (the start point when the input was invalid)
  double f = 0.0;           // its objective value
  double startValue = 0.0;  // the objective at the start point
  NumericStatus status = NumericStatus::Success;
  IterationEnding stop = IterationEnding::Converged;
  double iterations = 0.0;  // the counter at the end: 1 when the start simplex alone was built
  int evaluations = 0;      // calls of the objective
};

// One run from inputs.start. Success only when the spread rule stopped a
// run whose best vertex is not rejected and whose start simplex (for a step
// objective: whose last simplex) was not flat; the iteration limit and an interruption give NoConvergence, a flat
// start simplex or a rejected best vertex NumericalIssue, bad sizes
// InvalidInput. In every case but InvalidInput b and f hold the best vertex.
SimplexResult MinimizeSimplex(const SimplexObjective& objective, const SimplexInputs& inputs,
                              const UniformSource& uniform, const SimplexCallbacks& callbacks = {});

// A sequence of runs: the first from inputs.start, each further one from
// the best vertex of the run before with a fresh start simplex. A run that
// meets the spread rule is not yet taken as the minimum: one run in a
// narrow valley or on a ridge often stops far from it with its vertices
// close together. The sequence restarts until a run lowers the objective
// from its start point by less than the rule itself,
// (f_start - f) / (max(|f_start|, |f|) + 1) < r (in the inputs' measure),
// and only then has it
// converged; a run that starts at a minimum confirms it at once. A
// converged sequence's best vertex is then refined (options.refine); a
// later sequence starts from the refined point. The runs
// draw their uniform numbers from one stream seeded with `seed`
// (SeededUniform, num/random/uniform_random.h), so the same objective,
// start point, rules and seed give the same runs.

// The restarts a sequence may make on its own after the first run.
inline constexpr int kDefaultSimplexRestarts = 20;

// The sequences the estimation form runs from one start point by default,
// each from a stream of its own: a sequence can settle in a valley that is
// not the deepest, and which valley it finds depends on the stream of its
// start simplices, so sequences that disagree show that the best of them
// may be a local minimum too.
inline constexpr int kDefaultSimplexSeeds = 3;

struct SimplexSequenceOptions {
  uint32_t seed = 0;                          // of the uniform stream of all runs
  int maxRestarts = kDefaultSimplexRestarts;  // 0: one run, ended as that run ended
  // The objective is a pure function of its point: a run's start value is
  // evaluated once (for runStarted and the run alike), and a restart's is
  // the best value of the run before, not evaluated again.
  bool reuseStartValues = false;
  // Sequences from inputs.start: the first from `seed`, each further one
  // from SimplexSeedOf(seed, i), made as the first one is but without the
  // user's keepRestarting. The lowest of them is the result.
  int seeds = 1;
  // A run confirms the minimum when it lowers the objective by at most this
  // much, instead of by less than the rule r in its relative measure: a sum
  // of squares whose scale makes a fixed fall the sounder test.
  std::optional<double> confirmingFall = std::nullopt;
  // What the first run's fall counts from, when not the objective at its
  // start point: a start that goes on from a value of its own (or from
  // none, a start the user edited) is confirmed against that value.
  std::optional<double> firstFallFrom = std::nullopt;
  // The user's "restart while it still rises" once a sequence has converged:
  // further sequences from its best point, each from `seed` afresh, while one
  // lowers the best value by more than freshSequenceGain; at most
  // freshSequences of them. A box that the start simplices draw in around
  // their start point is made anew for each (freshSequenceInputs; empty: the
  // inputs as given, from the new start).
  int freshSequences = 0;
  double freshSequenceGain = 0.0;
  std::function<SimplexInputs(std::span<const double> start)> freshSequenceInputs = {};
  // The converged sequences' last digits: Newton steps from the best vertex
  // of each sequence that converged (num/optim/simplex_refinement.h), since
  // the spread rule fixes the estimates only to about the square root of
  // its threshold. A step objective has no slope to follow and is never
  // refined.
  bool refine = true;
};

// The seed of the i-th sequence of a start (0: the seed itself).
uint32_t SimplexSeedOf(uint32_t seed, int i);

// How the sequence from one seed ended. A caller that judges the point
// further (a singular matrix, a flat direction, a bound) says so in
// `ending`, with the coordinates of a FlatDirection in `flat`.
struct SimplexSeedEnd {
  uint32_t seed = 0;
  double f = 0.0;
  std::vector<double> b;
  IterationEnding ending = IterationEnding::Converged;
  std::vector<size_t> flat = {};
};

struct SimplexSequenceCallbacks {
  std::function<void(const SimplexProgress&)> progress;  // may be empty
  std::function<bool()> interrupted;  // may be empty; polled before every iteration and after every run
  // Before each run: the objective at its start point, and that point.
  std::function<void(double f, std::span<const double> start)> runStarted;
  std::function<void(const SimplexResult&)> runFinished;  // after each run
  // After each run: true to restart whatever the ending so far (the user's
  // "restart until I stop it"); restarts made for it count to no cap.
  std::function<bool()> keepRestarting;
  // After a run that a restart is due to confirm: false ends the sequence
  // there, still improving, before the cap (a switch the user may turn off
  // while the restarts go on); empty: the cap alone decides.
  std::function<bool()> mayRestart;
};

struct [[nodiscard]] SimplexSequenceResult {
  SimplexResult best;  // the run whose best vertex is the lowest of all (the last one unless a run failed)
  IterationEnding ending = IterationEnding::Converged;
  IterationEnding lastStop = IterationEnding::Converged;  // how the last run ended
  uint32_t seed = 0;
  int runs = 0;
  long evaluations = 0;  // over all runs, with the start values of the runs
  // The sequence of each seed, in order; best, ending, lastStop and seed
  // are those of the one with the lowest value (the first on a tie).
  std::vector<SimplexSeedEnd> seedEnds;
  // FlatDirection: the coordinates in which the objective does not move at
  // the best vertex (FlatSimplexCoordinates), from 0.
  std::vector<size_t> flatCoordinates;
  // SingularMatrix, as a caller judges it: the matrix is singular at the
  // best vertex but not at the start values, so the model identifies the
  // parameters elsewhere and the sequence stopped where it does not.
  bool singularHereOnly = false;
  // The Newton steps that refined converged sequences' ends, over all of
  // them (0: none moved one).
  int refinementSteps = 0;
  bool converged() const { return ending == IterationEnding::Converged; }
};

// The ends of the other seeds' sequences whose values lie above the best
// one by more than the stopping rule r and by more than a millionth of it
// (so that the seven digits a text shows of them differ from the best's),
// whatever their ending but a failed evaluation, an interruption or no
// input: the converged ones are other minima, so the best may be a local
// minimum as well; the others say where the runs stopped short of one.
std::vector<SimplexSeedEnd> OtherSimplexEnds(const SimplexSequenceResult& result, double r);

SimplexSequenceResult MinimizeSimplexSequence(const SimplexObjective& objective, const SimplexInputs& inputs,
                                              const SimplexSequenceOptions& options,
                                              const SimplexSequenceCallbacks& callbacks = {});

// The coordinates in which the objective does not move at b, whose value
// there is f: a step of a thousandth of the coordinate's bound interval (of
// max(|b|, 1) where a bound is not finite), to each side that stays within
// the bounds, changes it by no more than a millionth of |f| (the seven
// digits a text shows) or than the rule r measures, and no such step is
// refused. The spread rule is met on such a plateau as well as at a
// minimum (a rate so large that exp(-rate x) is all but 0 at every
// observation), and the coordinate is not identified there.
std::vector<size_t> FlatSimplexCoordinates(const SimplexObjective& objective, std::span<const double> b, double f,
                                           std::span<const double> lower, std::span<const double> upper, double r,
                                           double rejectedValue = 1e30);

// Where a coordinate lies against its bound interval.
enum class BoundSide : uint8_t { Interior, Lower, Upper };

// Where each coordinate of b, at which the objective is f, lies against its
// bounds to the simplex's own resolution. The simplex refuses every point
// beyond a bound and, running into one, stops short of it where the values
// of its vertices agree to the spread rule r: b(i) lies on a bound when the
// objective with b(i) moved onto that bound (where the objective refuses
// the bound itself, halfway towards it, a quarter of the way, and so on) is
// not above f by as much as the rule tells apart (measured as the rule
// measures), or when the objective refuses every such point. Only how the
// objective rises towards the bound decides, never how far the interval
// reaches: a margin in shares of the interval put an estimate of 1.8 in
// [0, 10000] on its lower bound, while the objective at 0 lay far above
// the minimum. A coordinate at or beyond a bound lies on it; an infinite
// bound is never reached.
std::vector<BoundSide> SimplexBoundSides(const SimplexObjective& objective, std::span<const double> b, double f,
                                         std::span<const double> lower, std::span<const double> upper, double r,
                                         const SimplexValueMeasure& measure = {}, double rejectedValue = 1e30);

// How a run alone would end a sequence: Converged only when it met the rule
// and lowered the objective from its start point by less than the rule;
// StillImproving when it met the rule with a larger fall (a restart is due).
IterationEnding SimplexRunEnding(const SimplexResult& run, double r);

// The quantile at u of the symmetric triangular distribution on [0, 1] with
// its mode at 0.5: the share of a bound interval at which a random start
// value is drawn.
double TriangularFraction(float u);

}  // namespace tav
