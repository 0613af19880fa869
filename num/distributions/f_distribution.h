#pragma once
// The F distribution behind the overall F test of the regression programs:
// its upper tail probability through the regularized incomplete beta
// function in double precision, for every pair of degrees of freedom, and
// its critical values by the suite's search (critical_search.h).
#include "num/distributions/distributions.h"

namespace tav {

// P[F(k, m) > x], k numerator and m denominator degrees of freedom (at
// least 1; otherwise InvalidInput). x at or below 0 gives 1. A beta function
// that fails gives NaN with NumericalIssue.
DistributionValue FUpperPChecked(double x, int k, int m);
double FUpperP(double x, int k, int m);
// P[F(k, m) <= x], computed on its own rather than as 1 - FUpperP.
double FCDF(double x, int k, int m);

// The x with FUpperP(x, k, m) = level/100, to the last bit the tail allows.
// level must lie in (0, 100), k and m must be at least 1; otherwise
// InvalidInput (NaN). iterations counts the points evaluated. A critical
// value takes some eighty tail evaluations of microseconds each, and a
// table of many is made off the window's thread.
DistributionValue FCriticalChecked(int k, int m, double level);
double FCritical(int k, int m, double level);

}  // namespace tav
