#include "text/optim/simplex_ending.h"

#include "text/core/numtext.h"
#include "text/optim/iteration_ending.h"

namespace tav {

std::string SimplexEndingLine(IterationEnding ending, int runs, uint32_t seed, const std::string& onBound,
                              const std::string& flat) {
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

std::string SimplexOtherMinimaLine(const std::vector<SimplexSeedEnd>& other, const std::string& label, bool negated) {
  if (other.empty()) return {};
  std::string line = std::string("WARNING: the solution may be a local ") + (negated ? "maximum" : "minimum") +
                     " only: the runs from other seeds converged at ";
  for (size_t i = 0; i < other.size(); ++i) {
    if (i > 0) line += ", ";
    line += label + " = " + FormatNum(negated ? -other[i].f : other[i].f, "0.000000E+000") + " (seed " +
            std::to_string(other[i].seed) + ")";
  }
  return line;
}

}  // namespace tav
