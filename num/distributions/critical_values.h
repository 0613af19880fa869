#pragma once
// Two-sided critical values of the standard normal and Student's t
// distributions at a level in percent, by the suite's search: halving or
// doubling from 1 to bracket the value, then bisection until the two-sided
// tail probability lies within 1e-5 of level/100. The result is the first
// midpoint that meets the tolerance, so it is exact only to that tolerance
// (the 5 % normal value comes out within about 3e-4 of 1.959964).
#include "num/distributions/distributions.h"

namespace tav {

// level in (0, 100), else InvalidInput.
DistributionValue NormalCriticalChecked(double level);
double NormalCritical(double level);

// P[|t(df)| > x] for x >= 0 and df >= 1; NaN otherwise.
double TTwoSidedP(double x, int df);

// For more than 500 degrees of freedom the normal value; df below 1 or a
// level outside (0, 100) gives InvalidInput.
DistributionValue TCriticalChecked(int df, double level);
double TCritical(int df, double level);

}  // namespace tav
