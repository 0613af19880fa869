#include "num/nonparametric/error_density.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "num/nonparametric/kernel_density.h"

namespace tav {

ErrorDensityEstimate EstimateErrorDensity(const Eigen::Ref<const Eigen::VectorXd>& e, const ErrorDensityOptions& o) {
  ErrorDensityEstimate d;
  const auto fail = [&](const char* why) {
    d.failure = why;
    return d;
  };
  const Eigen::Index n = e.size();
  if (n < 1) return fail("There are no residuals to estimate their density from.");
  if (!e.allFinite()) return fail("The residuals are not all numbers.");
  if (!(o.c > 0) || !std::isfinite(o.c)) return fail("The window constant c must be a number above 0.");
  if (o.points < 2) return fail("The density needs at least two grid points.");
  d.mean = e.mean();
  d.variance = (e.array() - d.mean).square().sum() / static_cast<double>(n);
  d.se = std::sqrt(d.variance);
  if (!(d.se > 0)) return fail("The residuals are all equal: their density cannot be estimated.");
  // The longer tail is cut: the half-width is the smaller of |min| and max.
  // Residuals all on one side of zero leave no range about it.
  if (!(e.minCoeff() < 0 && e.maxCoeff() > 0))
    return fail("The residuals all lie on one side of zero: the range of the plot about zero has no width.");
  const double half = std::min(-e.minCoeff(), e.maxCoeff());
  d.lo = -half;
  d.hi = half;
  d.s = o.unitScale ? 1.0 : d.se;
  d.h = WindowWidth(o.c, d.s, static_cast<double>(n));
  const KernelDensityGrid grid = KernelDensityOnGrid(e, d.lo, d.hi, o.points, d.h, DensityKernel::Normal);
  if (grid.status != NumericStatus::Success) return fail("The kernel estimate failed on the grid.");
  const double norm = 1.0 / (std::sqrt(2.0 * std::numbers::pi) * d.se);
  d.kernel.assign(grid.f.data(), grid.f.data() + grid.f.size());
  d.normal.resize(d.kernel.size());
  for (size_t g = 0; g < d.normal.size(); ++g) {
    const double u = grid.x(static_cast<Eigen::Index>(g));
    d.normal[g] = norm * std::exp(-0.5 * u * u / d.variance);
    d.fmax = std::max({d.fmax, d.kernel[g], d.normal[g]});
  }
  d.status = NumericStatus::Success;
  return d;
}

}  // namespace tav
