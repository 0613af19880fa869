#include "text/optim/simplex_ending.h"

namespace tav {

std::string SimplexEndingReason(SimplexEnding ending) {
  switch (ending) {
    case SimplexEnding::Converged:
      return "a restart from the solution lowered the objective by less than the stopping rule";
    case SimplexEnding::IterationLimit:
      return "a run exceeded the maximum number of iterations";
    case SimplexEnding::StillImproving:
      return "every restart still improved the objective beyond the stopping rule, up to the last one allowed";
    case SimplexEnding::Interrupted:
      return "interrupted by the user";
    case SimplexEnding::Flat:
      return "the objective function has the same value at all start vertices";
    case SimplexEnding::Rejected:
      return "the model cannot be evaluated at any vertex";
    case SimplexEnding::InvalidInput:
      break;
  }
  return "the simplex could not be set up";
}

std::string SimplexEndingLine(SimplexEnding ending, int runs, uint32_t seed, const std::string& onBound) {
  const std::string tail =
      "; " + std::to_string(runs) + (runs == 1 ? " run" : " runs") + ", seed " + std::to_string(seed);
  if (ending == SimplexEnding::Converged && !onBound.empty())
    return "Simplex: stopped on a bound of " + onBound + " (" + SimplexEndingReason(ending) +
           "). Solution is not an interior optimum" + tail;
  if (ending == SimplexEnding::Converged) return "Simplex: converged (" + SimplexEndingReason(ending) + ")" + tail;
  return "Simplex: stopped without convergence (" + SimplexEndingReason(ending) + "). Solution is not optimal" + tail;
}

}  // namespace tav
