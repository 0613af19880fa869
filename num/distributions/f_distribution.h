#pragma once
// The F distribution behind the overall F test of the regression programs:
// its upper tail probability through the regularized incomplete beta
// function, and its critical values by bisection.
//
// As with the normal and chi-square routines (distributions.h), the
// arithmetic is the suite's own and its values appear in the output text,
// so its precision is kept: the beta argument is formed from single
// precision inputs and rounded to single precision, the shape parameters are
// single precision, and the continued fraction stops at a relative change
// of 3e-7. The results are good to about six significant digits, far finer
// than the five decimals of the p-values and two of the critical values the
// programs print.
#include "num/distributions/distributions.h"

namespace tav {

// P[F(k, m) > x], k numerator and m denominator degrees of freedom (at
// least 1; otherwise InvalidInput). x below 1e-7 (0 and negative x
// included) gives 1; m above 500 takes F(k, m) as chi-square(k)/k, and k
// above 500 takes it as m/chi-square(m), through the chi-square routines.
DistributionValue FUpperPChecked(double x, int k, int m);
double FUpperP(double x, int k, int m);
// P[F(k, m) <= x] = 1 - FUpperP(x, k, m).
double FCDF(double x, int k, int m);

// The x with FUpperP(x, k, m) within 1e-5 of level/100, found by halving and
// doubling from 1 and then bisection: always a bisection midpoint such as
// 4.96484375. m above 500 gives ChiSquareCritical(k, level)/k. level must lie
// in (0, 100), k and m must be at least 1; otherwise InvalidInput (NaN).
// iterations counts the bracket steps and the midpoints evaluated. It lets
// no window events through: a critical value takes some thirty tail
// evaluations of microseconds each, and a table of many is made off the
// window's thread.
DistributionValue FCriticalChecked(int k, int m, double level);
double FCritical(int k, int m, double level);

// The regularized incomplete beta function I(x; a, b): 0 below x = 0, 1 above
// x = 1; otherwise by the continued fraction at x or at 1 - x. Sums and
// differences of the arguments with each other and with whole numbers are
// formed in the arguments' precision (single, or double where b is double:
// the t distribution's shape 1/2), everything else in double.
double IncompleteBeta(float a, float b, float x);
double IncompleteBeta(float a, double b, float x);

// The continued fraction of the incomplete beta function by its recurrence,
// to a relative change below 3e-7. A budget of 100 terms that does not
// suffice is doubled and the evaluation started again, so the routine always
// returns; iterations (when given) receives the terms of the last run.
double BetaContinuedFraction(float a, float b, float x, int* iterations = nullptr);
double BetaContinuedFraction(float a, double b, float x, int* iterations = nullptr);

}  // namespace tav
