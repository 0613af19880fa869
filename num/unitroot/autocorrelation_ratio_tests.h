#pragma once
// Two unit root tests whose statistics need no regression on lags: the tests
// on higher-order sample autocorrelations (HOAC, and DHOAC on the detrended
// series) and Breitung's variance ratio of partial sums. Both reject the unit
// root when the statistic lies below the critical value. The same functions
// serve the test on the actual series and every simulated replication.
#include <optional>
#include <vector>

namespace tav {

// Replaces x by its residuals from the least-squares fit on a constant and
// t = 1..n. Fewer than two values are left alone.
void DetrendSeries(std::vector<double>& x);

struct HoacParameters {
  double mu = 2;
  double alpha = 5;
  double delta = 0.5;
};
// mu > 0, alpha > 0 and 0 < delta < 1.
bool HoacParametersValid(const HoacParameters& parameters);
// q = delta mu / (3 mu + 2) and the lag length p = 1 + [alpha n^q].
double HoacExponent(const HoacParameters& parameters);
int HoacLagLength(int n, const HoacParameters& parameters);

enum class HoacFailure {
  None,
  TooShort,    // n < p + 2: no product sum at lag p + 1
  Degenerate,  // a sum of squares is zero or the lag-p correlation is 1
};
struct [[nodiscard]] HoacResult {
  double value = 0;
  bool fallback = false;  // the normalising factor was not positive: value = -n^2
  HoacFailure failure = HoacFailure::None;
};
// The statistic with kind i in the numerator and kind j in the normalising
// factor (1: each product sum over the squares of the lagged values it uses;
// 2: ordinary sample autocorrelations), on the detrended series when
// `detrend`. z is not changed.
HoacResult HoacStatistic(const std::vector<double>& z, int i, int j, const HoacParameters& parameters, bool detrend);

// A test's 5% and 10% critical values. Those of (D)HOAC(i,i) depend on n:
// num/unitroot/hoac_critical.h.
struct CriticalPair {
  double five = 0;
  double ten = 0;
};

// Breitung's B(n)/n for type 1 (series as it is), 2 (demeaned) or 3
// (detrended); nothing for an unknown type, fewer than two values or a series
// whose (demeaned, detrended) values are all zero.
std::optional<double> BreitungStatistic(std::vector<double> y, int type);
// The critical values for n, interpolated between the tabulated sample
// sizes 100, 250 and 500 and rounded to five decimals.
CriticalPair BreitungCriticalValues(int type, int n);

}  // namespace tav
