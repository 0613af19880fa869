#pragma once
// The t-value of an estimated coefficient b for the null hypothesis b = b0,
// rebuilt from the t-value t of the null hypothesis b = 0 that a regression
// program reports: t = b / s, so (b - b0) / s = (b - b0) t / b.
#include "num/core/numeric_status.h"

namespace tav {

struct [[nodiscard]] RebuiltTValue {
  double t = 0;        // the reported t-value, given the sign of b
  double rebuilt = 0;  // (b - b0) t / b
  NumericStatus status = NumericStatus::InvalidInput;
};

// b0 and t must be at least 1e-30 in size (b0 = 0 is the hypothesis the
// t-value was made for), and b must not be 0: the standard error t / b
// stands on is then unknown. Otherwise InvalidInput. A t whose sign differs
// from b's takes b's sign, as the reported t-value has it.
RebuiltTValue RebuildTValue(double b, double b0, double t);

}  // namespace tav
