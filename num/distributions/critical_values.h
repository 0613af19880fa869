#pragma once
// Student's t distribution, and the two-sided critical values of the
// standard normal, standard Cauchy and t tests at a level in percent, by the
// suite's search (critical_search.h): the quantile to the last bit the tail
// allows.
#include "num/distributions/distributions.h"

namespace tav {

// level in (0, 100), else InvalidInput.
DistributionValue NormalCriticalChecked(double level);
double NormalCritical(double level);

// P[|t(df)| > |x|] for df >= 1 (NaN otherwise): I(df / (df + x^2); df/2,
// 1/2) in double precision; x = 0 gives exactly 1.
double TTwoSidedP(double x, int df);
// P[t(df) <= x] from the two-sided value: 1 - p/2 for x >= 0, p/2 below,
// so TCDF(-x) = 1 - TCDF(x); with df = 1 the standard Cauchy distribution.
double TCDF(double x, int df);

// df below 1 or a level outside (0, 100) gives InvalidInput.
DistributionValue TCriticalChecked(int df, double level);
double TCritical(int df, double level);

// The two-sided standard Cauchy value: the t value with one degree.
DistributionValue CauchyCriticalChecked(double level);
double CauchyCritical(double level);

}  // namespace tav
