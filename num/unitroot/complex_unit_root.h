#pragma once
// The complex unit root test of one series and the tests of the stationary
// AR(p) hypothesis at chosen cycles.
//
// rho hat(xi) = 2 |sum_{t=1..n} y(t) exp(i t xi)|^2 / (n s2), the sums over
// the raw values (the mean is not removed) and s2 the variance with divisor
// n - 1. The complex unit root statistic is the largest rho hat / n over the
// chosen cycles, small values speaking against as many pairs of unit roots
// as cycles; its quantiles come from the shipped table (columns by the
// number of cycles, num/unitroot/complex_root_simulation.h makes them). The
// AR(p) test whitens the periodogram ordinate I(xi) = 2 |sum|^2 / n by the
// fitted lag polynomial, |1 - a(1) e^{i xi} - ... - a(p) e^{i p xi}|^2 I(xi)
// / sigma2, chi-square(2) at each cycle under the null hypothesis.
//
// y(t) is y[t - 1]; frequencies ("radius") are in radians, a cycle period P
// has the frequency 2 pi / P.
#include <span>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// The most cycles one test takes: the table has a column for each count.
inline constexpr int kMaxComplexRootCycles = 20;
inline constexpr int kComplexRootTableRecords = 10000;

enum class ComplexRootFailure {
  None,
  TooFewObservations,  // n < 2, so there is no variance
  ConstantSeries,      // s2 = 0
  NonFinite,           // a value of the series, or a result, is not finite
  TooManyCycles,       // more than kMaxComplexRootCycles
  NoCycles,
  BadCycle,      // a period that is not finite and positive
  OrderTooHigh,  // the AR order leaves n - 2(p + 1) <= 0 residual degrees of freedom
  SingularMoments,
};

// The grid of the periodogram: the cycle periods k = 1..n (xi = 2 pi / k), or
// N points xi = pi k / N, k = 1..N.
double CycleGridFrequency(int k);
double GridFrequency(int k, int gridPoints);
double GridCyclePeriod(int k, int gridPoints);

struct [[nodiscard]] StandardizedPeriodogram {
  std::vector<double> radius;  // xi(k) at [k - 1]
  std::vector<double> rhoHat;  // rho hat(xi(k)) at [k - 1]
  double mean = 0;
  double variance = 0;  // divisor n - 1
  NumericStatus status = NumericStatus::InvalidInput;
  ComplexRootFailure failure = ComplexRootFailure::TooFewObservations;
};

// On the cycle grid k = 1..n.
StandardizedPeriodogram PeriodogramOnCycles(std::span<const double> y);
// On the grid of gridPoints frequencies (at least 1).
StandardizedPeriodogram PeriodogramOnGrid(std::span<const double> y, int gridPoints);
// At the frequencies given.
StandardizedPeriodogram PeriodogramAt(std::span<const double> y, std::span<const double> radius);

struct [[nodiscard]] ComplexRootStatistic {
  std::vector<double> radius;   // 2 pi / P(i)
  std::vector<float> rhoOverN;  // rho hat / n at each cycle, as the table holds its quantiles
  float statistic = 0;          // the largest, the first of equal ones
  NumericStatus status = NumericStatus::InvalidInput;
  ComplexRootFailure failure = ComplexRootFailure::NoCycles;
};

// The periods given (1 to kMaxComplexRootCycles of them).
ComplexRootStatistic ComputeComplexRootStatistic(std::span<const double> y, std::span<const double> periods);

// Lookups in one column of the table (the quantiles of orders 1/10000 ..
// 10000/10000 for a count of cycles, not decreasing). The critical value at
// a level in percent is the record nearest 100 level (halves to the even
// one, within 1..10000); the p-value is k/10000 for the last record k whose
// quantile is at most t, 0 when there is none.
float ComplexRootCritical(std::span<const float> column, double levelPercent);
float ComplexRootProbability(std::span<const float> column, double t);

// The table's values for two or more cycles take the unit root components
// at the cycles of equal scale; with one component ten times larger than
// another the nominal 5% test rejects about twice as often. Under equal
// components the ratio of the largest to the smallest rho hat / n at m
// cycles stays below kComplexRootScaleBound[m] in more than 99% of series
// at any n (tests/reference/unitroot/complex/scale_check.py); a larger ratio
// says the scales are unequal. False for fewer than two cycles.
extern const double kComplexRootScaleBound[kMaxComplexRootCycles + 1];
bool ComplexRootScalesUnequal(std::span<const float> rhoOverN);

// 2 |sum y(t) e^{i t xi}|^2 / n.
double PeriodogramOrdinate(std::span<const double> y, double xi);

struct [[nodiscard]] AutoregressionFit {
  std::vector<double> a;  // a(1..p) at [0..p-1]
  double constant = 0;    // for p = 0 the mean
  double sigma2 = 0;      // SSR / (n - 2(p + 1)); for p = 0 the variance with divisor n - 1
  NumericStatus status = NumericStatus::InvalidInput;
  ComplexRootFailure failure = ComplexRootFailure::TooFewObservations;
};

// The largest order whose fit keeps n - 2(p + 1) > 0 (p = 0 needs n >= 2);
// -1 when there is none.
int MaxAutoregressionOrder(int n);

// y(t) on y(t-1..t-p) and a constant, t = p+1..n, by the moment matrix over
// n - p inverted in decimal arithmetic.
AutoregressionFit FitAutoregression(std::span<const double> y, int p);

struct [[nodiscard]] ArCycleTest {
  double statistic = 0;  // sum over the cycles of |A(xi)|^2 I(xi) / sigma2
  int degreesOfFreedom = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  ComplexRootFailure failure = ComplexRootFailure::NoCycles;
};

// The AR(p) test over the periods given jointly (one period: a separate test).
ArCycleTest ArTestAtCycles(std::span<const double> y, int p, std::span<const double> periods);
// The same from a fit already made (its p taken from it).
ArCycleTest ArTestAtCycles(std::span<const double> y, const AutoregressionFit& fit, std::span<const double> periods);

}  // namespace tav
