#include "num/distributions/critical_values.h"

#include "num/distributions/critical_search.h"

#include <boost/math/special_functions/beta.hpp>
#include <cmath>
#include <functional>
#include <limits>

namespace tav {
namespace {

using NoThrow =
    boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
                                  boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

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
  if (!(x >= 0) || df < 1) return std::numeric_limits<double>::quiet_NaN();
  if (std::isinf(x)) return 0;
  const double k = df;
  return boost::math::ibeta(k / 2, 0.5, k / (k + x * x), NoThrow());
}

DistributionValue TCriticalChecked(int df, double level) {
  if (df < 1) return {};
  if (df > 500) return NormalCriticalChecked(level);
  return TwoSidedCritical(level, [df](double x) { return TTwoSidedP(x, df); });
}
double TCritical(int df, double level) { return TCriticalChecked(df, level).value; }

}  // namespace tav
