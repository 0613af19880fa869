#pragma once
// Probabilities behind the suite's tests: the standard normal and chi-square
// distribution functions, the regularized incomplete gamma function and
// log-gamma, p-values and chi-square critical values.
//
// The normal distribution function and the incomplete gamma function are
// the suite's own series, good to the five decimals the programs print;
// only the places where a method broke down are mended (see each routine).
// The chi-square routines are exact in double precision, since their
// critical values are printed as the quantile to the digit shown.
//
// Each routine comes twice: the ...Checked form returns the value with a
// status and an iteration count; the plain form returns the value alone, for
// callers that print it. A plain value of NaN means the arguments were
// invalid.
#include "num/core/numeric_status.h"

#include <limits>

namespace tav {

struct [[nodiscard]] DistributionValue {
  double value = std::numeric_limits<double>::quiet_NaN();
  NumericStatus status = NumericStatus::InvalidInput;
  int iterations = 0;  // terms of a series, iterations of a continued fraction, or bisection steps
};

// Standard normal distribution function: exactly 1 above 10 and 0 below -10;
// otherwise a power series (|x| < 5) or the asymptotic tail series (|x| >= 5),
// clipped to [1e-15, 1 - 1e-15]. Where the tail series cannot reach its
// tolerance (5 <= |x| below about 5.7) its partial sums are useless
// (NormalCDF(-5) would be 6.0e-7 against 2.9e-7), so the tail comes from erfc
// there. NaN gives InvalidInput.
DistributionValue NormalCDFChecked(double x);
double NormalCDF(double x);

// 2 - 2 NormalCDF(|x|): 0 beyond 10, at least about 2e-15 below.
double NormalTwoSidedP(double x);

// P[chi2(df) <= x] by the regularized incomplete gamma function in double
// precision for every df, and its upper tail 1 - P computed on its own, so
// that a small p-value keeps its digits. df 0 is the point mass at 0. NaN or
// negative df gives InvalidInput (value NaN); a function that fails gives
// NaN with NumericalIssue.
DistributionValue ChiSquareCDFChecked(double x, int df);
double ChiSquareCDF(double x, int df);
DistributionValue ChiSquareUpperPChecked(double x, int df);
double ChiSquareUpperP(double x, int df);

// The x whose upper tail probability is level/100, to the last bit the tail
// allows (critical_search.h). level is in percent and must lie in (0, 100),
// df must be at least 1, else InvalidInput (value NaN). iterations counts
// the points evaluated.
DistributionValue ChiSquareCriticalChecked(int df, double level);
double ChiSquareCritical(int df, double level);

// Regularized lower incomplete gamma function P(a, x) by its series
// (x < a - 1) or continued fraction, relative tolerance 3e-7. An iteration
// budget of 100 that does not suffice is doubled and the evaluation started
// again, at most maxRestarts times; after that the status is NoConvergence
// and the value the last one reached.
struct IncompleteGammaOptions {
  int maxRestarts = 10;  // budgets 100, 200, ..., 102400; at most 20 are taken
};
// x <= 0 gives 0; then a <= 0 gives the marker -1 with InvalidInput.
DistributionValue IncompleteGammaChecked(double a, double x, IncompleteGammaOptions options = {});
double IncompleteGamma(double a, double x);

// ln Gamma(x) for x > 0: exact sums of logarithms for whole and half-whole x,
// the Lanczos series (gamma = 5, six terms; absolute error about 2e-10)
// otherwise, with the reflection formula for x <= 1. NaN for x <= 0 or NaN.
double LogGamma(double x);
// ln Gamma(x) for positive whole and half-whole x; NaN for any other x.
double LogGammaHalfInteger(double x);

}  // namespace tav
