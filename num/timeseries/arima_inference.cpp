#include "num/timeseries/arima_inference.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

#include "num/linalg/matrix_inversion.h"
#include "num/optim/difference_quotients.h"

namespace tav {
ArimaDerivatives FittedValueDerivatives(const FittedValuesFunction& fitted, std::span<const double> theta) {
  // The AR and MA coefficients are free of units and keep a step of at
  // least the share of 1; the fitted values are linear in a mean or a
  // regression coefficient, whose step follows its size in the units of the
  // data.
  const std::vector<double> typical(theta.size(), 1.0);
  return SteppedDifferenceQuotients(fitted, theta, typical, kDerivativeRelativeStep);
}

ArimaDerivatives ArimaFittedDerivatives(const ArimaData& data, std::span<const double> theta) {
  const int k = data.parameterCount();
  return FittedValueDerivatives(
      [&data, k](std::span<const double> x, std::vector<double>& g) { return ArimaFittedValues(data, x, k, g).ok(); },
      theta);
}

ArimaVariances ArimaVarianceMatrices(const Eigen::MatrixXd& D, const Eigen::VectorXd& u, double rss) {
  ArimaVariances out;
  const int m = static_cast<int>(D.rows()), k = static_cast<int>(D.cols());
  out.m = m;
  if (m == 0 || k == 0 || u.size() != m) return out;
  out.A = D.transpose() * D / m;
  const Eigen::MatrixXd B = D.transpose() * u.array().square().matrix().asDiagonal() * D / m;
  const MatrixInversionResult inv = InvertMatrix(out.A);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.sigma2 = m > k ? rss / (m - k) : 0.0;
  out.W = inv.inverse * B * inv.inverse;
  out.W = (out.W + out.W.transpose()) / 2;
  out.V = out.sigma2 * inv.inverse;
  out.V = (out.V + out.V.transpose()) / 2;
  out.status = NumericStatus::Success;
  return out;
}

InformationCriterionValue ArimaInformationCriterion(int which, double n, double K, double rss) {
  const double c = std::log(rss / n);
  switch (which) {
    case 1:
      return {"Akaike", c + 2 * K / n};
    case 2:
      return {"Hannan-Quinn", c + 2 * K * std::log(std::log(n)) / n};
    case 3:
      return {"Schwarz", c + K * std::log(n) / n};
    default:
      return {};
  }
}

}  // namespace tav
