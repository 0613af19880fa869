#pragma once
// The result texts of the discrete-distributions calculators: the binomial
// number, and the lines P(X=k), P(X<k) (left out for k = 0) and P(X>k)
// with nine decimals and "." as decimal mark.
#include <string>

#include "num/demos/discrete_probabilities.h"

namespace tav {

// C(n, k), or "Too big a number" when it does not fit 32 bits.
std::string BinomialNumberText(double n, double k);
// The lines end in CR LF, the last one without.
std::string ProbabilityTableText(const ProbabilityTable& t);

}  // namespace tav
