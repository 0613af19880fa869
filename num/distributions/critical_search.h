#pragma once
// The suite's one search for a critical value, used for every distribution
// whose critical value is not read from a table: from x = 1 the level is
// bracketed by halving and doubling, then the bracket is bisected until it
// holds no double between its ends. The value is so the quantile to the
// precision of the tail, and any number of decimals printed from it is the
// quantile rounded.
#include <functional>

#include "num/distributions/distributions.h"

namespace tav {

// The x at which upper(x), a tail probability decreasing in x, equals
// probability (in (0, 1)): of the two neighbouring doubles that bracket it
// the one whose tail is nearer. NoConvergence when the bracket leaves the
// double range (a tail that never reaches the probability) or a tail is
// NaN.
[[nodiscard]] DistributionValue SearchCriticalValue(double probability, const std::function<double(double)>& upper);

}  // namespace tav
