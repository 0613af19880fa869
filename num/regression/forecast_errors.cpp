#include "num/regression/forecast_errors.h"

#include <cmath>
#include <cstddef>

namespace tav {

ForecastErrorsResult ForecastStandardErrors(const Eigen::Ref<const Eigen::MatrixXd>& derivatives,
                                            const Eigen::Ref<const Eigen::MatrixXd>& V, int n, double ssr) {
  ForecastErrorsResult r;
  const Eigen::Index k = V.rows();
  if (V.cols() != k || derivatives.cols() != k || k < 1 || n <= k || !(ssr > 0.0) || !std::isfinite(ssr)) return r;
  r.s2 = ssr / static_cast<double>(n - k);
  // (V / n) / s2, divided in that order, so that c = 1 + d'Ad is the
  // forecast variance in units of s2.
  const Eigen::MatrixXd A = (V / static_cast<double>(n)) / r.s2;
  r.standardErrors.resize(derivatives.rows());
  r.status = NumericStatus::Success;
  for (Eigen::Index t = 0; t < derivatives.rows(); ++t) {
    const Eigen::VectorXd d = derivatives.row(t).transpose();
    const double c = 1.0 + d.dot(A * d);
    if (!(c >= 0.0)) {
      r.standardErrors(t) = std::nan("");
      r.status = NumericStatus::NumericalIssue;
      continue;
    }
    r.standardErrors(t) = std::sqrt(r.s2 * c);
  }
  return r;
}

OutOfSampleFit OutOfSampleRSquare(std::span<const double> realizations, std::span<const double> forecasts) {
  OutOfSampleFit r;
  if (realizations.size() != forecasts.size() || realizations.empty()) return r;
  r.m = static_cast<int>(realizations.size());
  double errors = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < realizations.size(); ++i) {
    const double e = realizations[i] - forecasts[i];
    errors += e * e;
    sum += realizations[i];
  }
  r.msfe = errors / r.m;
  r.mean = sum / r.m;
  double ss = 0.0;
  for (double y : realizations) ss += (y - r.mean) * (y - r.mean);
  if (!(ss > 0.0)) {
    r.status = NumericStatus::NumericalIssue;
    return r;
  }
  r.variance = ss / r.m;
  r.rSquare = 1.0 - r.msfe / r.variance;
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav
