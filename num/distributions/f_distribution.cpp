/*
 * Computes both tails of the F distribution through one beta tail routine and finds critical
 * values by searching on the upper tail. A NaN from the beta function becomes NumericalIssue in
 * Valued, and FCriticalChecked carries that status into its result.
 */
#include "num/distributions/f_distribution.h"

#include <cmath>

#include "num/distributions/beta_tail.h"
#include "num/distributions/critical_search.h"

namespace tav {
namespace {

DistributionValue Valued(double value) {
  return {value, std::isnan(value) ? NumericStatus::NumericalIssue : NumericStatus::Success, 0};
}

// P[F(k, m) > x] = I(m / (m + k x); m/2, k/2), or its complement for the
// lower tail.
DistributionValue FTail(double x, int k, int m, bool upper) {
  if (k < 1 || m < 1 || std::isnan(x)) return {};
  if (x <= 0) return Valued(upper ? 1 : 0);
  if (std::isinf(x)) return Valued(upper ? 0 : 1);
  const double kx = static_cast<double>(k) * x;
  // The last argument selects the complement, so the lower tail is not formed as 1 less the upper
  // one.
  return Valued(RegularizedBetaTail(m / 2.0, k / 2.0, m, kx, !upper));
}

}  // namespace

DistributionValue FUpperPChecked(double x, int k, int m) { return FTail(x, k, m, true); }
double FUpperP(double x, int k, int m) { return FUpperPChecked(x, k, m).value; }
double FCDF(double x, int k, int m) { return FTail(x, k, m, false).value; }

DistributionValue FCriticalChecked(int k, int m, double level) {
  if (k < 1 || m < 1 || !(level > 0 && level < 100)) return {};
  NumericStatus status = NumericStatus::Success;
  DistributionValue r = SearchCriticalValue(level / 100, [&](double c) {
    const DistributionValue p = FUpperPChecked(c, k, m);
    if (p.status != NumericStatus::Success) status = p.status;
    return p.value;
  });
  // A failure of the search itself keeps its own status; only a successful search takes over a
  // tail's problem.
  if (r.status == NumericStatus::Success) r.status = status;
  return r;
}

double FCritical(int k, int m, double level) { return FCriticalChecked(k, m, level).value; }

}  // namespace tav
