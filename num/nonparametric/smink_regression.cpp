#include "num/nonparametric/smink_regression.h"

#include <cmath>
#include <vector>

#include "num/linalg/matrix_inversion.h"
#include "num/nonparametric/ordered_block_sum.h"

namespace tav {

SminkRegressionSetup MakeSminkRegression(const Eigen::Ref<const Eigen::VectorXd>& y,
                                         const Eigen::Ref<const Eigen::MatrixXd>& x, double densityGamma,
                                         const SminkSettings& settings, BlockPool* pool) {
  SminkRegressionSetup r;
  if (y.size() != x.rows()) return r;
  SminkSampleResult sample = MakeSminkSample(x);
  r.failure = sample.failure;
  if (r.failure != SminkFailure::None) return r;
  if (!y.allFinite()) {
    r.failure = SminkFailure::Overflow;
    return r;
  }
  SminkRegressionModel& m = r.model;
  m.sample = std::move(sample.sample);
  m.y = y;
  m.densityGamma = densityGamma;
  m.settings = settings;
  const Eigen::Index n = x.rows();
  const Eigen::Index p = x.cols();
  Eigen::MatrixXd z(n, p + 1);
  z.leftCols(p) = x;
  z.col(p).setOnes();
  const MatrixInversionResult inverse = InvertMatrix(z.transpose() * z);
  if (inverse.singular != 0) {
    r.singular = true;
    return r;
  }
  m.beta = inverse.inverse * (z.transpose() * y);
  m.residuals = y - z * m.beta;
  m.weights.resize(n);
  std::vector<SminkFailure> failures(static_cast<size_t>(n), SminkFailure::None);
  // The sum is only a way to share the rows out; the weights are the result.
  (void)OrderedBlockSum(n, pool, [&](Eigen::Index t) {
    double point[2] = {0, 0};
    for (Eigen::Index j = 0; j < p; ++j) point[j] = x(t, j);
    const SminkValue f = SminkDensityAt(m.sample, point, densityGamma, settings);
    failures[static_cast<size_t>(t)] = f.failure;
    m.weights(t) = f.value * f.value;
    return 0.0;
  });
  for (const SminkFailure f : failures) {
    if (f != SminkFailure::None) {
      r.failure = f;
      return r;
    }
  }
  return r;
}

double SminkLeastSquaresLine(const SminkRegressionModel& model, const double* point) {
  const int p = model.sample.Dimension();
  double line = model.beta(p);
  for (int j = 0; j < p; ++j) line += model.beta(j) * point[j];
  return line;
}

SminkValue SminkRegressionAt(const SminkRegressionModel& model, const double* point, double gamma) {
  const SminkSample& s = model.sample;
  const int p = s.Dimension();
  const SminkValue atGamma = SminkDensityAt(s, point, gamma, model.settings);
  if (!atGamma.Ok()) return atGamma;
  const SminkValue atDelta = SminkDensityAt(s, point, model.densityGamma, model.settings);
  if (!atDelta.Ok()) return atDelta;
  // The line times the ratio of the densities, so that equal densities (at
  // gamma = delta = 1) give the line exactly.
  const double weighted = SminkLeastSquaresLine(model, point) * (atGamma.value / atDelta.value);
  if (gamma == 1) return {SminkFailure::None, weighted};
  const double a = std::sqrt(1 - gamma * gamma);
  const double scale = p == 1 ? 1 / gamma : 1 / (gamma * gamma);
  double sum = 0;
  double u[2] = {0, 0};
  for (Eigen::Index t = 0; t < s.Size(); ++t) {
    bool equal = true;
    for (int j = 0; j < p; ++j) equal = equal && s.x(t, j) == point[j];
    if (equal) continue;
    for (int j = 0; j < p; ++j) u[j] = (point[j] - a * s.x(t, j) - (1 - a) * s.mean(j)) / gamma;
    sum += model.residuals(t) * (scale * SminkBaseDensity(s, u));
  }
  const double value = weighted + a * (sum / static_cast<double>(s.Size())) / atDelta.value;
  if (!std::isfinite(value)) return {SminkFailure::Overflow, value};
  return {SminkFailure::None, value};
}

SminkValue SminkRegressionCriterion(const SminkRegressionModel& model, double gamma, BlockPool* pool) {
  const SminkSample& s = model.sample;
  const Eigen::Index n = s.Size();
  const int p = s.Dimension();
  std::vector<SminkFailure> failures(static_cast<size_t>(n), SminkFailure::None);
  const double sum = OrderedBlockSum(n, pool, [&](Eigen::Index t) {
    double point[2] = {0, 0};
    for (int j = 0; j < p; ++j) point[j] = s.x(t, j);
    const SminkValue m = SminkRegressionAt(model, point, gamma);
    failures[static_cast<size_t>(t)] = m.failure;
    const double e = model.y(t) - m.value;
    return e * e * model.weights(t);
  });
  for (const SminkFailure f : failures) {
    if (f != SminkFailure::None) return {f, 0};
  }
  return {SminkFailure::None, sum / static_cast<double>(n)};
}

}  // namespace tav
