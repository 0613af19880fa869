#include "num/timeseries/arima_inference.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

constexpr double kFirstStep = 1e-4;
constexpr int kTries = 25;

// The smallest step whose difference quotient still carries digits: a
// few thousand units of the last place of the parameter.
double SmallestStep(double value) {
  return 4096.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(value));
}

// Fitted values with parameter j moved by the first workable step of the
// given sign; false when none down to the smallest step works.
bool Shifted(const FittedValuesFunction& fitted, std::vector<double>& theta, size_t j, double sign, double& h,
             std::vector<double>& g) {
  const double keep = theta[j];
  const double smallest = SmallestStep(keep);
  h = sign * kFirstStep;
  bool ok = false;
  for (int tries = 0; tries < kTries && std::fabs(h) >= smallest; ++tries) {
    theta[j] = keep + h;
    if (fitted(theta, g)) {
      ok = true;
      break;
    }
    h /= 10;
  }
  theta[j] = keep;
  return ok;
}

}  // namespace

ArimaDerivatives FittedValueDerivatives(const FittedValuesFunction& fitted, std::span<const double> thetaIn) {
  ArimaDerivatives out;
  const int k = static_cast<int>(thetaIn.size());
  std::vector<double> theta(thetaIn.begin(), thetaIn.end());
  std::vector<double> g0, gp, gm;
  if (!fitted(theta, g0)) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  const int m = static_cast<int>(g0.size());
  out.D.resize(m, k);
  for (int j = 0; j < k; ++j) {
    double hp = 0, hm = 0;
    if (!Shifted(fitted, theta, static_cast<size_t>(j), 1.0, hp, gp) || static_cast<int>(gp.size()) != m) {
      out.status = NumericStatus::NumericalIssue;
      out.failedParameter = j;
      return out;
    }
    if (!Shifted(fitted, theta, static_cast<size_t>(j), -1.0, hm, gm) || static_cast<int>(gm.size()) != m) {
      out.status = NumericStatus::NumericalIssue;
      out.failedParameter = j;
      out.failedOnMinusSide = true;
      return out;
    }
    for (int t = 0; t < m; ++t) {
      const size_t i = static_cast<size_t>(t);
      out.D(t, j) = ((gp[i] - g0[i]) / hp + (gm[i] - g0[i]) / hm) / 2;
    }
  }
  return out;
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
