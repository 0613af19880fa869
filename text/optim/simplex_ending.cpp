/*
 * Puts into words how simplex sequences ended, for the session text and the estimation form. One
 * function words the solution's own sequence, another the sequences from other seeds, a third the
 * form's caption. Reasons shared with other texts come from IterationEndingText, while the phrases
 * that follow a seed number come from StoppedWhere. No state is kept between calls, and the texts
 * carry no line end.
 */
#include "text/optim/simplex_ending.h"

#include <functional>

#include "text/core/numtext.h"
#include "text/optim/iteration_ending.h"

namespace tav {

// The special cases are tested before the general ones: a Converged ending with names in onBound
// must be caught before the plain success line. A FlatDirection ending without names falls through
// to the last return and gets its general reason there.
std::string SimplexEndingLine(IterationEnding ending, int runs, uint32_t seed, const std::string& onBound,
                              const std::string& flat) {
  // Closes all four wordings, so the runs can be repeated whatever the ending: 1 run from seed 123
  // gives "; 1 run, seed 123".
  const std::string tail =
      "; " + std::to_string(runs) + (runs == 1 ? " run" : " runs") + ", seed " + std::to_string(seed);
  if (ending == IterationEnding::Converged && !onBound.empty())
    return "Simplex: stopped on a bound of " + onBound + " (" +
           IterationEndingText(ending, EndingWording::SimplexReason) + "). Solution is not an interior optimum" + tail;
  if (ending == IterationEnding::Converged)
    return "Simplex: converged (" + IterationEndingText(ending, EndingWording::SimplexReason) + ")" + tail;
  if (ending == IterationEnding::FlatDirection && !flat.empty())
    return "Simplex: stopped without convergence (the runs met the stopping rule where the objective function does "
           "not move in " +
           flat + ", which is not identified there). Solution is not optimal" + tail;
  return "Simplex: stopped without convergence (" + IterationEndingText(ending, EndingWording::SimplexReason) +
         "). Solution is not optimal" + tail;
}

namespace {

// How a sequence that did not converge ended, after "seed N, ".
std::string StoppedWhere(const SimplexSeedEnd& end,
                         const std::function<std::string(const std::vector<size_t>&)>& names) {
  // There is no default label, so a compiler that checks switches over enumerations can point out
  // an ending added later.
  switch (end.ending) {
    case IterationEnding::OnBound:
      return "on a bound of the parameters";
    case IterationEnding::IterationLimit:
      return "at the maximum number of iterations";
    case IterationEnding::StillImproving:
      return "still improving at the last restart allowed";
    case IterationEnding::Flat:
      return "on a flat start simplex";
    case IterationEnding::FlatDirection:
      // `names` may be an empty function, the default in SimplexOtherEndsLine; calling it then
      // would throw std::bad_function_call.
      return "where the objective function does not move in " + (names ? names(end.flat) : std::string("a parameter"));
    case IterationEnding::SingularMatrix:
      return "where the derivatives of the model give a singular matrix";
    case IterationEnding::Converged:
    case IterationEnding::EvaluationFailed:
    case IterationEnding::Interrupted:
    case IterationEnding::InvalidInput:
      break;
  }
  // Both callers deal with Converged themselves, so what arrives here is an ending without a
  // phrase of its own.
  return ToString(end.ending);
}

}  // namespace

std::string SimplexOtherEndsLine(const std::vector<SimplexSeedEnd>& other, const std::string& label, bool negated,
                                 const std::function<std::string(const std::vector<size_t>&)>& names,
                                 OtherEndsReading reading) {
  // With `negated` the minimised f is turned back into the value the text shows: f = 1962.426
  // appears as -1.962426E+003.
  const auto value = [&](const SimplexSeedEnd& end) {
    return label + " = " + FormatNum(negated ? -end.f : end.f, "0.000000E+000");
  };
  if (reading == OtherEndsReading::Worse) {
    if (other.empty()) return {};
    std::string ends;
    for (const SimplexSeedEnd& end : other) {
      // Stays empty for a converged end, which then shows its seed alone. OnBound is tested first
      // so that it is not worded as stopped without convergence.
      std::string how;
      if (end.ending == IterationEnding::OnBound)
        how = ", on a bound of the parameters";
      else if (end.ending != IterationEnding::Converged)
        how = ", stopped without convergence " + StoppedWhere(end, names);
      ends += (ends.empty() ? "" : ", ") + value(end) + " (seed " + std::to_string(end.seed) + how + ")";
    }
    // The direction follows the shown value: a worse end has a larger f, hence a lower -f. That
    // the ends are worse is taken from `reading`, not checked.
    return std::string("The other starts ended ") + (negated ? "lower" : "higher") + ", which is no sign of a " +
           (negated ? "higher maximum" : "lower minimum") + ": " + ends;
  }
  // Here an OnBound end counts among the stopped ones, unlike in the other reading.
  std::string converged, stopped;
  for (const SimplexSeedEnd& end : other) {
    if (end.ending == IterationEnding::Converged) {
      converged += (converged.empty() ? "" : ", ") + value(end) + " (seed " + std::to_string(end.seed) + ")";
    } else {
      stopped += (stopped.empty() ? "" : ", ") + value(end) + " (seed " + std::to_string(end.seed) + ", " +
                 StoppedWhere(end, names) + ")";
    }
  }
  std::string line;
  if (!converged.empty())
    line = std::string("WARNING: the solution may be a local ") + (negated ? "maximum" : "minimum") +
           " only: the runs from other seeds converged at " + converged;
  // Without a converged end this clause opens the line and takes a capital; otherwise it continues
  // the warning after a semicolon.
  if (!stopped.empty())
    line += (line.empty() ? "The runs from other seeds" : "; the runs from other seeds") +
            std::string(" stopped without convergence at ") + stopped;
  return line;
}

const char* const kSingularHereOnlySentence =
    "The simplex stopped where a parameter is not identified: the derivatives of the model give a singular "
    "matrix there, though not at the start values. Other start values, or a Start from another seed, may reach "
    "the minimum.";

// The flag matters for SingularMatrix alone; with another ending it is ignored.
std::string SimplexSequenceCaption(IterationEnding ending, bool singularHereOnly) {
  if (ending == IterationEnding::SingularMatrix && singularHereOnly)
    return " WARNING: SIMPLEX procedure stopped where a parameter is not identified. Other start values may reach "
           "the minimum";
  return IterationEndingText(ending, EndingWording::NonlinearCaption);
}

}  // namespace tav
