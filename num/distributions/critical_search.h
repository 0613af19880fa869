#pragma once
// The suite's search for a critical value: from x = 1 the upper tail is
// bracketed by halving and doubling, then the bracket is bisected until the
// tail is within 1e-5 of the level. Shared by the distributions whose
// critical values the suite finds this way.
#include <functional>

#include "num/distributions/distributions.h"

namespace tav {

// The x at which upper(x), a tail probability decreasing in x, equals
// probability (in (0, 1)); NoConvergence when the bracket or the bisection
// runs out of steps. NumericalIssue, with the point of the step as the
// value, when the tail steps over the probability by more than the
// tolerance between two neighbouring doubles: a tail formed from a
// single-precision argument (the t distribution near x = 0, so at levels
// near 100 %) moves in such steps, and no point meets the tolerance there.
[[nodiscard]] DistributionValue SearchCriticalValue(double probability, const std::function<double(double)>& upper);

}  // namespace tav
