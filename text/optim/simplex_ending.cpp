#include "text/optim/simplex_ending.h"

#include "text/optim/iteration_ending.h"

namespace tav {

std::string SimplexEndingLine(IterationEnding ending, int runs, uint32_t seed, const std::string& onBound) {
  const std::string tail =
      "; " + std::to_string(runs) + (runs == 1 ? " run" : " runs") + ", seed " + std::to_string(seed);
  if (ending == IterationEnding::Converged && !onBound.empty())
    return "Simplex: stopped on a bound of " + onBound + " (" +
           IterationEndingText(ending, EndingWording::SimplexReason) + "). Solution is not an interior optimum" + tail;
  if (ending == IterationEnding::Converged)
    return "Simplex: converged (" + IterationEndingText(ending, EndingWording::SimplexReason) + ")" + tail;
  return "Simplex: stopped without convergence (" + IterationEndingText(ending, EndingWording::SimplexReason) +
         "). Solution is not optimal" + tail;
}

}  // namespace tav
