/*
 * Turns two-sided tail probabilities into critical values: a level in percent becomes a
 * probability, and SearchCriticalValue looks for the argument whose tail equals it. The t tail
 * comes from the incomplete beta function, and the Cauchy values reuse the t routine with one
 * degree.
 */
#include "num/distributions/critical_values.h"

#include "num/distributions/beta_tail.h"
#include "num/distributions/critical_search.h"

#include <cmath>
#include <functional>
#include <limits>

namespace tav {
namespace {

// twoSided is decreasing in x; level in percent.
DistributionValue TwoSidedCritical(double level, const std::function<double(double)>& twoSided) {
  // The negated test also refuses a NaN level; a level of 5 goes on as 0.05.
  if (!(level > 0 && level < 100)) return {};
  return SearchCriticalValue(level / 100, twoSided);
}

}  // namespace

DistributionValue NormalCriticalChecked(double level) {
  return TwoSidedCritical(level, [](double x) { return NormalTwoSidedP(x); });
}
double NormalCritical(double level) { return NormalCriticalChecked(level).value; }

double TTwoSidedP(double x, int df) {
  if (std::isnan(x) || df < 1) return std::numeric_limits<double>::quiet_NaN();
  // Answered here so that x * x does not reach the beta tail as infinity.
  if (std::isinf(x)) return 0;
  const double k = df;
  return RegularizedBetaTail(k / 2, 0.5, k, x * x, false);
}

double TCDF(double x, int df) {
  const double p = TTwoSidedP(std::fabs(x), df);
  return x >= 0 ? 1 - p / 2 : p / 2;
}

DistributionValue TCriticalChecked(int df, double level) {
  if (df < 1) return {};
  return TwoSidedCritical(level, [df](double x) { return TTwoSidedP(x, df); });
}
double TCritical(int df, double level) { return TCriticalChecked(df, level).value; }

DistributionValue CauchyCriticalChecked(double level) { return TCriticalChecked(1, level); }
double CauchyCritical(double level) { return CauchyCriticalChecked(level).value; }

}  // namespace tav
