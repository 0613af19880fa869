/*
 * Checks a user's two stopping settings and tests the spread of simplex values; the functions keep
 * no state.
 */
#include "num/optim/simplex_stopping_rules.h"

#include <algorithm>
#include <cmath>

namespace tav {

bool StoppingThresholdAcceptable(double r) { return r > 0 && r < 1; }

std::optional<double> AcceptableIterationLimit(double m) {
  double whole = std::floor(m);
  const double rest = m - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2) != 0)) whole += 1;
  // The negated test also refuses NaN. Rounding comes first, so 1.5 becomes 2 and passes, while
  // 32767.5 becomes 32768 and fails.
  if (!(whole >= -32768 && whole <= 32767) || whole <= 1) return std::nullopt;
  return whole;
}

bool SimplexThresholdReached(double fmax, double fmin, double r, const SimplexValueMeasure& measure) {
  return (fmax - fmin) /
             (std::max(std::fabs(fmax - measure.origin), std::fabs(fmin - measure.origin)) + measure.floor) <
         r;
}

}  // namespace tav
