#pragma once
// The Lagrange multiplier test for ARCH(q) in a residual series: the
// squared residual regressed on a constant and its own q lagged squares,
// the statistic (n - q) times the R-square of that regression, referred to
// the chi-square distribution with q degrees of freedom.
#include <span>

#include "num/core/numeric_status.h"

namespace tav {

struct [[nodiscard]] ArchLMResult {
  double statistic = 0.0;  // (n - q) R^2; meaningful on Success only
  int observations = 0;    // n - q, the regression's sample
  NumericStatus status = NumericStatus::InvalidInput;
};

// u: the residuals of the estimation sample in time order; q: the order.
// InvalidInput when q < 1 or the regression's n - q observations do not
// exceed its q + 1 coefficients by at least one;
// NumericalIssue when the moment matrix of the regressors is singular or
// the squared residuals do not vary (no R-square exists).
ArchLMResult ArchLMStatistic(std::span<const double> u, int q);

}  // namespace tav
