#pragma once
// Student's t distribution in the suite's arithmetic, and the two-sided
// critical values of the standard normal, standard Cauchy and t tests at a
// level in percent, by the suite's search: halving or doubling from 1 to
// bracket the value, then bisection until the two-sided tail probability
// lies within 1e-5 of level/100. The result is the first midpoint that meets
// the tolerance, so it is exact only to that tolerance (the 5 % normal value
// comes out within about 3e-4 of 1.959964, the 5 % Cauchy value within 3e-3
// of 12.7062).
#include "num/distributions/distributions.h"

namespace tav {

// level in (0, 100), else InvalidInput.
DistributionValue NormalCriticalChecked(double level);
double NormalCritical(double level);

// P[|t(df)| > |x|] for df >= 1 (NaN otherwise), through the incomplete beta
// function at the single-precision argument df / (x^2 + df) with x^2
// rounded to single precision first, the shape df/2 single and 1/2 double.
// So x = 0 gives exactly 1, and so does any x whose square is too small to
// move df / (x^2 + df) off 1 in single precision (0.001 with 100 degrees).
double TTwoSidedP(double x, int df);
// P[t(df) <= x] from the two-sided value: 1 - p/2 for x >= 0, p/2 below,
// so TCDF(-x) = 1 - TCDF(x); with df = 1 the standard Cauchy distribution.
double TCDF(double x, int df);

// For more than 500 degrees of freedom the normal value; df below 1 or a
// level outside (0, 100) gives InvalidInput.
DistributionValue TCriticalChecked(int df, double level);
double TCritical(int df, double level);

// The two-sided standard Cauchy value: the t value with one degree.
DistributionValue CauchyCriticalChecked(double level);
double CauchyCritical(double level);

}  // namespace tav
