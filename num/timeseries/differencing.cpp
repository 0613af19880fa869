/*
 * Builds each differenced series from the one before, keeps them all, and scans the last for the
 * range of its known values.
 */
#include "num/timeseries/differencing.h"

namespace tav {
namespace {

Eigen::VectorXd Differenced(const Eigen::VectorXd& x, int lag, double code) {
  // Prefilling with the code leaves the first lag places missing, or all of them when lag reaches
  // the length.
  Eigen::VectorXd y = Eigen::VectorXd::Constant(x.size(), code);
  for (Eigen::Index t = lag; t < x.size(); ++t)
    if (x(t) != code && x(t - lag) != code) y(t) = x(t) - x(t - lag);
  return y;
}

}  // namespace

DifferencedSeries DifferenceSeries(std::span<const double> x, double missingCode, const DifferencingOptions& options) {
  DifferencedSeries r;
  if (options.order < 0 || options.seasonalOrder < 0 || (options.seasonalOrder > 0 && options.period < 1) ||
      missingCode == 0)
    return r;
  const auto n = static_cast<Eigen::Index>(x.size());
  r.stages.reserve(1 + static_cast<size_t>(options.order) + static_cast<size_t>(options.seasonalOrder));
  r.stages.push_back(Eigen::Map<const Eigen::VectorXd>(x.data(), n));
  for (int k = 0; k < options.order; ++k) r.stages.push_back(Differenced(r.stages.back(), 1, missingCode));
  // With order 1, seasonalOrder 1 and period 4, the first value possible is at observation 6.
  for (int k = 0; k < options.seasonalOrder; ++k)
    r.stages.push_back(Differenced(r.stages.back(), options.period, missingCode));
  const Eigen::VectorXd& last = r.values();
  for (Eigen::Index t = 0; t < n; ++t)
    if (last(t) != missingCode) {
      // Observations count from 1, so 0 can mark that none is found yet.
      if (r.firstKnown == 0) r.firstKnown = static_cast<int>(t + 1);
      r.lastKnown = static_cast<int>(t + 1);
    }
  r.status = r.firstKnown > 0 ? NumericStatus::Success : NumericStatus::InvalidInput;
  return r;
}

}  // namespace tav
