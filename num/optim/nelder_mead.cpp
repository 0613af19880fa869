/*
 * Minimizes a function without derivatives by moving a simplex of trial points, and wraps the
 * single descent in restarts, fresh sequences and several seeds. Run does one descent;
 * OneSeedSequence restarts it from its own end until a run no longer lowers the value enough, then
 * refines the best point. SeedSequence repeats that from the best point, and
 * MinimizeSimplexSequence does so for further seeds and keeps the lowest end. Each level adds up
 * the evaluations of the one below and passes an interruption on. The functions after them examine
 * a finished minimum for rival ends, flat coordinates and bounds it leans on.
 */
#include "num/optim/nelder_mead.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "num/core/not_a_number.h"
#include "num/optim/simplex_refinement.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

// In one coordinate, with the centroid at 1 and the worst vertex at 3, these give a reflection at
// -1, an expansion at -3 and a contraction at 2.
constexpr double kReflection = 1.0;
constexpr double kExpansion = 2.0;
constexpr double kContraction = 0.5;
constexpr double kShrink = 0.5;

using SimplexPoint = std::vector<double>;

// One descent, good for a single call, since the evaluation count is not reset. It keeps
// references to the objective, inputs, random source and callbacks, which must outlive it.
class Run {
 public:
  // A varied count of 0, or one not below the number of parameters, lets them all move. Otherwise
  // only the leading ones do, and full_ keeps the others at their start values.
  Run(const SimplexObjective& objective, const SimplexInputs& in, const UniformSource& uniform,
      const SimplexCallbacks& cb)
      : objective_(objective),
        in_(in),
        uniform_(uniform),
        cb_(cb),
        k_(in.varied > 0 && in.varied < in.start.size() ? in.varied : in.start.size()),
        full_(in.start) {}

  SimplexResult operator()() {
    SimplexResult result;
    result.b = in_.start;
    if (k_ == 0 || in_.lower.size() != in_.start.size() || in_.upper.size() != in_.start.size()) {
      result.status = NumericStatus::InvalidInput;
      result.stop = IterationEnding::InvalidInput;
      return result;
    }
    if (in_.startSimplex == SimplexStart::CoordinateLineSearch)
      BuildLineSearchSimplex();
    else
      BuildStartSimplex();
    // Both builders put the start point at vertex k_; its value must be read before Iterate
    // replaces vertices.
    result.startValue = F_[k_];
    // The count starts at 1 and rises before each step, so a result of 1 means that no step was
    // made.
    double c = 1;
    Report(c);
    const IterationEnding stop = Iterate(c);
    const size_t best = Best();
    result.b = Full(P_[best]);
    result.f = F_[best];
    result.iterations = c;
    result.evaluations = evaluations_;
    result.stop = stop;
    // If even the best vertex has the rejection value, no usable point was found, and this
    // overrides the ending Iterate gave. The status is derived afterwards so that it agrees.
    if (!(result.f < in_.rejectedValue)) result.stop = IterationEnding::EvaluationFailed;
    result.status = StatusOf(result.stop);
    return result;
  }

 private:
  // The whole parameter vector for a point of the varied coordinates.
  const SimplexPoint& Full(const SimplexPoint& x) {
    // With all coordinates varied, the point itself is returned without a copy. Otherwise the
    // reference is to a shared buffer that the next call overwrites, so a result to be kept has to
    // be copied.
    if (x.size() == full_.size()) return x;
    std::copy(x.begin(), x.end(), full_.begin());
    return full_;
  }

  double Value(const SimplexPoint& x) {
    ++evaluations_;
    const double v = objective_(Full(x));
    // The comparison is false for NaN, so NaN and anything at or above the rejection value become
    // that value, and the vertices can still be ordered.
    return v < in_.rejectedValue ? v : in_.rejectedValue;  // NaN too
  }

  // The start point's value: the caller's when it has one.
  double StartValue(const SimplexPoint& x0) {
    // A value supplied by the caller saves an evaluation and is not counted as one, but it gets
    // the same cut as the others.
    if (!in_.startValue) return Value(x0);
    const double v = *in_.startValue;
    return v < in_.rejectedValue ? v : in_.rejectedValue;
  }

  SimplexPoint Varied() const { return SimplexPoint(in_.start.begin(), in_.start.begin() + static_cast<long>(k_)); }

  void BuildLineSearchSimplex() {
    const SimplexPoint x0 = Varied();
    // Each of the first k_ vertices leaves the start along its own coordinate only, so nonzero
    // steps give a simplex that spans all directions.
    P_.assign(k_ + 1, x0);
    F_.assign(k_ + 1, 0.0);
    F_[k_] = StartValue(x0);
    for (size_t i = 0; i < k_; ++i) {
      // Coordinates beyond the end of the list of steps use the common step.
      const double h = i < in_.lineSearchSteps.size() ? in_.lineSearchSteps[i] : in_.lineSearchStep;
      SimplexPoint plus = x0, minus = x0;
      plus[i] += h;
      minus[i] -= h;
      const double fp = Value(plus);
      const double fm = Value(minus);
      SimplexPoint x = fm < fp ? minus : plus;
      double f = fm < fp ? fm : fp;
      double step = fm < fp ? -h : h;
      if (f < in_.rejectedValue) {
        // Doubling steps while the value falls; a rejected point (the
        // rejection value) always stops the search.
        for (;;) {
          // The step doubles before it is used: from 0 with a first step of 1 the search visits 1,
          // 3, 7, 15 and keeps the last point that lowered the value.
          step *= 2;
          SimplexPoint next = x;
          next[i] += step;
          const double fn = Value(next);
          if (!(fn < f)) break;
          x = std::move(next);
          f = fn;
        }
      }
      P_[i] = std::move(x);
      F_[i] = f;
      ReportStart(static_cast<double>(i + 1) * 100.0 / static_cast<double>(k_));
    }
  }

  void BuildStartSimplex() {
    P_.assign(k_ + 1, Varied());
    F_.assign(k_ + 1, 0.0);
    F_[k_] = StartValue(P_[k_]);
    const double total = 2.0 * static_cast<double>(k_);
    double done = 0;
    for (size_t i = 0; i < k_; ++i) {
      SimplexPoint xu = P_[k_];
      // Two draws per coordinate, the upper one first; changing their number or order changes the
      // simplex a seed produces. From 2 within 0 to 10, draws of 0.25 give 2 + 0.25 * 8 = 4
      // upwards and 2 - 0.25 * 2 = 1.5 downwards, and the lower value wins.
      const double uu = static_cast<double>(uniform_());
      xu[i] = xu[i] + uu * (in_.upper[i] - xu[i]);
      const double fu = Value(xu);
      ReportStart(++done * 100.0 / total);
      SimplexPoint xl = P_[k_];
      const double ul = static_cast<double>(uniform_());
      xl[i] = xl[i] - ul * (xl[i] - in_.lower[i]);
      const double fl = Value(xl);
      ReportStart(++done * 100.0 / total);
      if (fl < fu) {
        P_[i] = std::move(xl);
        F_[i] = fl;
      } else {
        P_[i] = std::move(xu);
        F_[i] = fu;
      }
    }
  }

  // The first vertex with the lowest value.
  size_t Best() const {
    size_t best = 0;
    for (size_t i = 1; i <= k_; ++i)
      if (F_[i] < F_[best]) best = i;
    return best;
  }

  IterationEnding Iterate(double& c) {
    const size_t n = k_ + 1;
    SimplexPoint centroid(k_), pr(k_), pe(k_), pc(k_);
    for (;;) {
      // The worst (hi), second worst (nh) and best (lo) vertices.
      size_t hi = 0, nh = 1;
      // Orders the first two vertices so that hi and nh start out different. Values 3, 5, 4 give
      // hi = 1 and nh = 0, and the loop then moves nh to 2. Its test i != hi keeps the worst
      // vertex from becoming the second worst as well.
      if (!(F_[0] > F_[1])) std::swap(hi, nh);
      size_t lo = 0;
      for (size_t i = 0; i < n; ++i) {
        if (F_[i] < F_[lo]) lo = i;
        if (F_[i] > F_[hi]) {
          nh = hi;
          hi = i;
        } else if (F_[i] > F_[nh] && i != hi) {
          nh = i;
        }
      }
      // Equal values at all vertices count as Flat before the first step, and at any time for a
      // step objective; otherwise they count as convergence.
      if (SimplexThresholdReached(F_[hi], F_[lo], in_.rules.r, in_.measure))
        return (c == 1 || in_.stepObjective) && F_[hi] == F_[lo] ? IterationEnding::Flat : IterationEnding::Converged;
      // Tested after convergence, so a simplex that has settled on its last permitted step still
      // counts as converged. A limit of 3 allows three steps and leaves c at 4.
      if (c > in_.rules.m) return IterationEnding::IterationLimit;
      if (cb_.interrupted && cb_.interrupted()) return IterationEnding::Interrupted;
      c += 1;

      std::fill(centroid.begin(), centroid.end(), 0.0);
      for (size_t i = 0; i < n; ++i) {
        if (i == hi) continue;
        for (size_t j = 0; j < k_; ++j) centroid[j] += P_[i][j];
      }
      // The worst vertex was skipped, so k_ points were added up, not n.
      for (double& v : centroid) v /= static_cast<double>(k_);

      for (size_t j = 0; j < k_; ++j) pr[j] = (1 + kReflection) * centroid[j] - kReflection * P_[hi][j];
      const double fr = Value(pr);
      // A tie with the best vertex also tries the expansion.
      if (fr <= F_[lo]) {
        for (size_t j = 0; j < k_; ++j) pe[j] = kExpansion * pr[j] + (1 - kExpansion) * centroid[j];
        const double fe = Value(pe);
        // The expansion is compared with the best vertex, not with pr.
        if (fe < F_[lo]) {
          P_[hi] = pe;
          F_[hi] = fe;
        } else {
          P_[hi] = pr;
          F_[hi] = fr;
        }
      } else if (fr < F_[nh]) {
        // Better than the second worst, so the new vertex will not be the worst one, and the next
        // step reflects a different vertex.
        P_[hi] = pr;
        F_[hi] = fr;
      } else {
        // A reflection that beats the worst vertex replaces it first, so that the contraction
        // starts from the better side. With the centroid at 1 and the worst at 3, it then lands at
        // 0, otherwise at 2. The test of fc below uses the value replaced here.
        if (fr < F_[hi]) {
          P_[hi] = pr;
          F_[hi] = fr;
        }
        for (size_t j = 0; j < k_; ++j) pc[j] = kContraction * P_[hi][j] + (1 - kContraction) * centroid[j];
        const double fc = Value(pc);
        if (fc < F_[hi]) {
          P_[hi] = pc;
          F_[hi] = fc;
        } else {
          // No trial point helped, so every vertex but the best moves halfway towards the best one
          // and is evaluated again, at a cost of k_ evaluations. The best keeps its point and
          // value.
          for (size_t i = 0; i < n; ++i) {
            if (i == lo) continue;
            for (size_t j = 0; j < k_; ++j) P_[i][j] = (P_[i][j] + P_[lo][j]) * kShrink;
            F_[i] = Value(P_[i]);
          }
        }
      }
      Report(c);
    }
  }

  void ReportStart(double percent) const {
    if (!cb_.progress) return;
    SimplexProgress p;
    p.kind = SimplexProgress::Kind::StartSimplex;
    p.percent = percent;
    cb_.progress(p);
  }

  void Report(double c) const {
    if (!cb_.progress) return;
    const size_t best = Best();
    SimplexProgress p;
    p.kind = SimplexProgress::Kind::Iteration;
    p.iteration = c;
    p.best = F_[best];
    p.bestPoint = P_[best];  // the varied coordinates
    cb_.progress(p);
  }

  const SimplexObjective& objective_;
  const SimplexInputs& in_;
  const UniformSource& uniform_;
  const SimplexCallbacks& cb_;
  size_t k_;           // the coordinates that move
  SimplexPoint full_;  // the whole vector handed to the objective
  // k_ + 1 vertices; F_[i] is the value at P_[i] after the cut, so the two have to be changed
  // together.
  std::vector<SimplexPoint> P_;
  std::vector<double> F_;
  int evaluations_ = 0;
};

}  // namespace

SimplexResult MinimizeSimplex(const SimplexObjective& objective, const SimplexInputs& inputs,
                              const UniformSource& uniform, const SimplexCallbacks& callbacks) {
  return Run(objective, inputs, uniform, callbacks)();
}

namespace {

// How a run of the sequence ends it, its fall counted from `from`: by the
// options' fixed fall, or else in the measure of the spread rule.
IterationEnding SequenceRunEnding(const SimplexResult& run, double from, double r,
                                  const SimplexSequenceOptions& options, const SimplexValueMeasure& measure = {}) {
  // Only a converged run is judged by its fall; other endings pass through unchanged. With a
  // confirming fall of 0.01, a run from 5 to 4.995 is confirmed, while one from 5 to 4.9 is
  // StillImproving and calls for a restart.
  if (run.stop != IterationEnding::Converged) return run.stop;
  const bool confirmed = options.confirmingFall ? !(from - run.f > *options.confirmingFall)
                                                : SimplexThresholdReached(from, run.f, r, measure);
  return confirmed ? IterationEnding::Converged : IterationEnding::StillImproving;
}

}  // namespace

IterationEnding SimplexRunEnding(const SimplexResult& run, double r) {
  return SequenceRunEnding(run, run.startValue, r, {});
}

namespace {

// A converged sequence's best vertex refined in its last digits. Each
// sequence of a start is refined on its own, so that the fresh sequences a
// start makes end as the user's restarts of it would, and the seeds' ends
// compare as refined points.
void Refine(const SimplexObjective& objective, const SimplexInputs& inputs, const SimplexSequenceOptions& options,
            const SimplexSequenceCallbacks& callbacks, SimplexSequenceResult& out) {
  if (!out.converged() || !options.refine || inputs.stepObjective) return;
  if (callbacks.interrupted && callbacks.interrupted()) return;
  const SimplexRefinement r = RefineSimplexMinimum(objective, out.best.b, out.best.f, inputs);
  // Counted before the test for movement, since a refinement that gained nothing has still used
  // evaluations.
  out.evaluations += r.evaluations;
  if (!r.moved) return;
  out.best.b = r.b;
  out.best.f = r.f;
  out.refinementSteps += r.steps;
}

SimplexSequenceResult OneSeedSequence(const SimplexObjective& objective, const SimplexInputs& inputs,
                                      const SimplexSequenceOptions& options,
                                      const SimplexSequenceCallbacks& callbacks) {
  SimplexSequenceResult out;
  out.seed = options.seed;
  // One stream serves all runs of the sequence, so a restart draws new numbers while the seed
  // still fixes the whole sequence.
  SeededUniform stream(options.seed);
  const UniformSource uniform = [&stream] { return stream(); };
  SimplexCallbacks runCallbacks;
  runCallbacks.progress = callbacks.progress;
  runCallbacks.interrupted = callbacks.interrupted;
  SimplexInputs in = inputs;
  int restarts = 0;
  for (;;) {
    // The callback needs the start value before the run. With reuse on, the value is handed to the
    // run; otherwise the run evaluates the start again, and both evaluations are counted.
    if (callbacks.runStarted) {
      double f0 = 0.0;
      if (options.reuseStartValues && in.startValue) {
        f0 = *in.startValue;
      } else {
        f0 = objective(in.start);
        ++out.evaluations;
        if (options.reuseStartValues) in.startValue = f0;
      }
      callbacks.runStarted(f0, in.start);
    }
    SimplexResult run = MinimizeSimplex(objective, in, uniform, runCallbacks);
    ++out.runs;
    out.evaluations += run.evaluations;
    out.lastStop = run.stop;
    // Only the first run may count its fall from a value given in the options; a restart counts
    // from its own start.
    const double from = out.runs == 1 && options.firstFallFrom ? *options.firstFallFrom : run.startValue;
    const IterationEnding ending = SequenceRunEnding(run, from, in.rules.r, options, in.measure);
    if (callbacks.runFinished) callbacks.runFinished(run);
    // On equal values the later run is taken, whose end is also the next start.
    if (out.runs == 1 || !(out.best.f < run.f)) out.best = run;
    in.start = run.b;
    // The best value is the objective's own unless it was cut down to the
    // rejection value.
    in.startValue.reset();
    if (options.reuseStartValues && run.f < in.rejectedValue) in.startValue = run.f;
    out.ending = ending;
    if (ending == IterationEnding::InvalidInput || ending == IterationEnding::Interrupted) break;
    if (callbacks.interrupted && callbacks.interrupted()) {
      // Stopped between runs: a run that is not confirmed stays unconverged.
      if (ending == IterationEnding::StillImproving) out.ending = IterationEnding::Interrupted;
      break;
    }
    // Comes after the interruption test, so a stop still works, and before the tests of
    // convergence and of the restart limit, which it overrides. Runs continued this way do not
    // count as restarts.
    if (callbacks.keepRestarting && callbacks.keepRestarting()) continue;
    if (ending != IterationEnding::StillImproving) break;
    // A limit of 2 permits three runs: the first and two restarts.
    if (restarts >= options.maxRestarts) break;
    if (callbacks.mayRestart && !callbacks.mayRestart()) break;
    ++restarts;
  }
  Refine(objective, inputs, options, callbacks, out);
  // Recorded after Refine, so the entry holds the refined point and value.
  out.seedEnds.push_back({out.seed, out.best.f, out.best.b, out.ending});
  return out;
}

// The sequence of one seed and, once it has converged, the fresh sequences
// from its best point that the options ask for.
SimplexSequenceResult SeedSequence(const SimplexObjective& objective, const SimplexInputs& inputs,
                                   const SimplexSequenceOptions& options, const SimplexSequenceCallbacks& callbacks) {
  SimplexSequenceResult out = OneSeedSequence(objective, inputs, options, callbacks);
  // Fresh sequences only test a converged end; any other ending is returned as it is.
  if (out.ending != IterationEnding::Converged || options.freshSequences <= 0) return out;
  // A fresh sequence starts from a point of known value: its first fall
  // counts from there.
  SimplexSequenceOptions fresh = options;
  fresh.firstFallFrom.reset();
  for (int i = 0; i < options.freshSequences; ++i) {
    if (callbacks.interrupted && callbacks.interrupted()) break;
    SimplexInputs in = options.freshSequenceInputs ? options.freshSequenceInputs(out.best.b) : inputs;
    in.start = out.best.b;
    // The start has just changed, so a value left over from the inputs would belong to another
    // point.
    in.startValue.reset();
    if (options.reuseStartValues && out.best.f < in.rejectedValue) in.startValue = out.best.f;
    SimplexSequenceResult next = OneSeedSequence(objective, in, fresh, callbacks);
    out.runs += next.runs;
    out.evaluations += next.evaluations;
    out.refinementSteps += next.refinementSteps;
    // Worked out before next.best is moved from. With a required gain of 0.1, a fall from 5 to
    // 4.95 is adopted below but ends the loop.
    const bool gained = out.best.f - next.best.f > options.freshSequenceGain;
    // A sequence that ends as low as the best goes on from its own point.
    if (!(out.best.f < next.best.f)) {
      out.best = std::move(next.best);
      out.ending = next.ending;
      out.lastStop = next.lastStop;
    }
    if (next.ending == IterationEnding::Interrupted) {
      out.ending = IterationEnding::Interrupted;
      break;
    }
    if (!gained) break;
  }
  // Leaves one entry per seed however many fresh sequences ran; MinimizeSimplexSequence takes just
  // the front entry.
  out.seedEnds = {{out.seed, out.best.f, out.best.b, out.ending}};
  return out;
}

}  // namespace

// Index 0 returns the caller's seed, so the first sequence draws the same numbers whether one seed
// or several are asked for. The products wrap around modulo 2^32, which is well defined for
// unsigned values.
uint32_t SimplexSeedOf(uint32_t seed, int i) {
  // A step of the golden ratio and a mix of its bits, so that neighbouring
  // seeds give unrelated streams.
  if (i == 0) return seed;
  uint32_t z = seed + static_cast<uint32_t>(i) * 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

SimplexSequenceResult MinimizeSimplexSequence(const SimplexObjective& objective, const SimplexInputs& inputs,
                                              const SimplexSequenceOptions& options,
                                              const SimplexSequenceCallbacks& callbacks) {
  SimplexSequenceResult out = SeedSequence(objective, inputs, options, callbacks);
  SimplexSequenceCallbacks further = callbacks;
  // Open-ended restarting is for the first seed only; the further seeds stay bound by the restart
  // limit.
  further.keepRestarting = nullptr;
  for (int i = 1; i < options.seeds; ++i) {
    if (out.ending == IterationEnding::InvalidInput || out.ending == IterationEnding::Interrupted) break;
    if (callbacks.interrupted && callbacks.interrupted()) break;
    SimplexSequenceOptions one = options;
    one.seed = SimplexSeedOf(options.seed, i);
    SimplexSequenceResult next = SeedSequence(objective, inputs, one, further);
    out.runs += next.runs;
    out.evaluations += next.evaluations;
    out.refinementSteps += next.refinementSteps;
    out.seedEnds.push_back(next.seedEnds.front());
    // An interruption ends the start as it ended this sequence, whichever is best.
    const bool interrupted = next.ending == IterationEnding::Interrupted;
    // A tie keeps the earlier seed.
    if (next.best.f < out.best.f) {
      out.best = std::move(next.best);
      out.ending = next.ending;
      out.lastStop = next.lastStop;
      out.seed = next.seed;
    }
    if (interrupted) {
      out.ending = IterationEnding::Interrupted;
      break;
    }
  }
  return out;
}

std::vector<SimplexSeedEnd> OtherSimplexEnds(const SimplexSequenceResult& result, double r) {
  // Converged sequences that met one minimum still end some 1e-12 apart.
  constexpr double kSameMinimum = 1e-6;
  // An end counts as another minimum only if it lies outside the threshold r and is also higher by
  // more than 1e-6 of the larger value. Beside a best of 100, an end of 100.00005 is dropped, as
  // its distance of 0.00005 is below 0.0001.
  const double best = result.best.f;
  std::vector<SimplexSeedEnd> other;
  for (const SimplexSeedEnd& end : result.seedEnds)
    if (end.seed != result.seed && end.ending != IterationEnding::EvaluationFailed &&
        end.ending != IterationEnding::Interrupted && end.ending != IterationEnding::InvalidInput &&
        !SimplexThresholdReached(end.f, best, r) &&
        end.f - best > kSameMinimum * std::max(std::fabs(end.f), std::fabs(best)))
      other.push_back(end);
  return other;
}

std::vector<size_t> FlatSimplexCoordinates(const SimplexObjective& objective, std::span<const double> b, double f,
                                           std::span<const double> lower, std::span<const double> upper, double r,
                                           double rejectedValue) {
  constexpr double kIntervalShare = 1e-3, kShownDigits = 1e-6;
  std::vector<size_t> flat;
  std::vector<double> x(b.begin(), b.end());
  for (size_t i = 0; i < b.size(); ++i) {
    const bool bounded = i < lower.size() && i < upper.size() && std::isfinite(lower[i]) && std::isfinite(upper[i]);
    // Bounds of 0 and 10 give a step of 0.01. Without two finite bounds the size of the parameter
    // counts, but at least 1: 50 gives 0.05 and 0.2 gives 0.001.
    const double step = kIntervalShare * (bounded ? upper[i] - lower[i] : std::max(std::fabs(b[i]), 1.0));
    bool moves = false;
    int probes = 0;
    for (const double to : {b[i] - step, b[i] + step}) {
      if (bounded && (to < lower[i] || to > upper[i])) continue;
      x[i] = to;
      const double g = objective(x);
      ++probes;
      // A refused or NaN value counts as movement. An ordinary change has to exceed both the
      // relative 1e-6 and the threshold r, so a coordinate is flat when its probes fail at least
      // one of these.
      moves = moves || std::isnan(g) || g >= rejectedValue ||
              (std::fabs(g - f) > kShownDigits * std::fabs(f) &&
               !SimplexThresholdReached(std::max(f, g), std::min(f, g), r));
    }
    x[i] = b[i];
    // If both probes fell outside the bounds, nothing was learned and the coordinate is not
    // reported.
    if (probes > 0 && !moves) flat.push_back(i);
  }
  return flat;
}

std::vector<BoundSide> SimplexBoundSides(const SimplexObjective& objective, std::span<const double> b, double f,
                                         std::span<const double> lower, std::span<const double> upper, double r,
                                         const SimplexValueMeasure& measure, double rejectedValue) {
  // A bound the objective refuses is approached by halving the way to it,
  // down to b itself if need be: how close to b the objective accepts a
  // point depends on the units (a regressor value of 1e6 beside a bound of
  // 100 on its coefficient overflows the index all the way to 1e-4), and
  // halvings of a double reach b within this many.
  constexpr int kHalvings = 1100;
  const auto refused = [&](double g) { return std::isnan(g) || g >= rejectedValue; };
  std::vector<BoundSide> sides(b.size(), BoundSide::Interior);
  std::vector<double> x(b.begin(), b.end());
  for (size_t i = 0; i < b.size(); ++i) {
    const bool hasLower = i < lower.size() && std::isfinite(lower[i]);
    const bool hasUpper = i < upper.size() && std::isfinite(upper[i]);
    // A coordinate on its bound or beyond it is classified without calling the objective.
    if (hasLower && !(b[i] > lower[i])) {
      sides[i] = BoundSide::Lower;
      continue;
    }
    if (hasUpper && !(b[i] < upper[i])) {
      sides[i] = BoundSide::Upper;
      continue;
    }
    for (const BoundSide side : {BoundSide::Lower, BoundSide::Upper}) {
      if (!(side == BoundSide::Lower ? hasLower : hasUpper)) continue;
      double to = side == BoundSide::Lower ? lower[i] : upper[i], g = kNaN;
      // From b = 1 towards a bound of 9 the tries are 9, 5, 3, 2 and so on, ending at the first
      // point the objective accepts or when the point equals b.
      for (int h = 0; h <= kHalvings && to != b[i]; ++h, to = b[i] + (to - b[i]) / 2) {
        x[i] = to;
        g = objective(x);
        if (!refused(g)) break;
      }
      x[i] = b[i];
      // The side is marked if no point towards the bound was accepted, or if the accepted one is
      // no worse than f or within the threshold: the value then does not hold the coordinate away
      // from that bound. The lower side is tried first and, once marked, the upper is not
      // examined.
      if (refused(g) || g <= f || SimplexThresholdReached(std::max(f, g), std::min(f, g), r, measure)) {
        sides[i] = side;
        break;
      }
    }
  }
  return sides;
}

// Turns a uniform number into a draw from the triangular distribution on 0 to 1 with its peak at
// 0.5, by inverting the distribution function on each half. 0.125 gives 0.25, 0.875 gives 0.75,
// and the halves meet at 0.5.
double TriangularFraction(float u) {
  if (u <= 0.5f) return std::sqrt(static_cast<double>(u) / 2.0);
  return 1.0 - std::sqrt((1.0 - static_cast<double>(u)) / 2.0);
}

}  // namespace tav
