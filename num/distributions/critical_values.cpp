#include "num/distributions/critical_values.h"

#include "num/distributions/critical_search.h"
#include "num/distributions/f_distribution.h"

#include <cmath>
#include <functional>
#include <limits>

namespace tav {
namespace {

// twoSided is decreasing in x; level in percent.
DistributionValue TwoSidedCritical(double level, const std::function<double(double)>& twoSided) {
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
  const float square = static_cast<float>(x * x);
  const double k = df;
  const float z = static_cast<float>(k / (static_cast<double>(square) + k));
  return IncompleteBeta(static_cast<float>(df) / 2, 0.5, z);
}

double TCDF(double x, int df) {
  const double p = TTwoSidedP(std::fabs(x), df);
  return x >= 0 ? 1 - p / 2 : p / 2;
}

DistributionValue TCriticalChecked(int df, double level) {
  if (df < 1) return {};
  if (df > 500) return NormalCriticalChecked(level);
  return TwoSidedCritical(level, [df](double x) { return TTwoSidedP(x, df); });
}
double TCritical(int df, double level) { return TCriticalChecked(df, level).value; }

DistributionValue CauchyCriticalChecked(double level) { return TCriticalChecked(1, level); }
double CauchyCritical(double level) { return CauchyCriticalChecked(level).value; }

}  // namespace tav
