/*
 * Rebuilds a t-value for another null hypothesis after refusing input that is not finite or too
 * small to divide by.
 */
#include "num/distributions/t_value_rebuild.h"

#include <cmath>

namespace tav {

RebuiltTValue RebuildTValue(double b, double b0, double t) {
  RebuiltTValue r;
  if (!std::isfinite(b) || !std::isfinite(b0) || !std::isfinite(t)) return r;
  if (std::fabs(b0) < 1e-30 || std::fabs(t) < 1e-30 || b == 0) return r;
  r.t = std::signbit(t) != std::signbit(b) ? -t : t;
  // b = 2, b0 = 1 and t = -4 give r.t = 4 and rebuilt = 2.
  r.rebuilt = (b - b0) * r.t / b;
  r.status = std::isfinite(r.rebuilt) ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return r;
}

}  // namespace tav
