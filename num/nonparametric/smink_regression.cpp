/*
 * Fits a least-squares line on standardized regressors and evaluates a curve made of that line,
 * scaled by a ratio of two densities, plus a kernel smoothing of the line's residuals.
 * MakeSminkRegression has to succeed first: it fills the model that the evaluating functions only
 * read. SminkRegressionCriterion then calls SminkRegressionAt at each sample row and weights the
 * squared errors with the stored weights. Row failures travel in a side vector, because the row
 * functions handed to OrderedBlockSum return only a number.
 */
#include "num/nonparametric/smink_regression.h"

#include <cmath>
#include <vector>

#include "num/linalg/matrix_inversion.h"
#include "num/nonparametric/ordered_block_sum.h"

namespace tav {
namespace {

// The standardized X and a column of ones.
Eigen::MatrixXd SminkDesign(const SminkSample& sample) {
  const Eigen::Index p = sample.z.cols();
  Eigen::MatrixXd z(sample.z.rows(), p + 1);
  z.leftCols(p) = sample.z;
  // The ones go last, so that the fitted constant lands at index p, the place it has in beta.
  z.col(p).setOnes();
  return z;
}

}  // namespace

bool SminkLeastSquaresSingular(const SminkSample& sample) {
  const Eigen::MatrixXd z = SminkDesign(sample);
  return InvertMatrix(z.transpose() * z).singular != 0;
}

SminkRegressionSetup MakeSminkRegression(const Eigen::Ref<const Eigen::VectorXd>& y,
                                         const Eigen::Ref<const Eigen::MatrixXd>& x, double densityGamma,
                                         const SminkSettings& settings, BlockPool* pool) {
  SminkRegressionSetup r;
  // The setup starts out as BadDimension, so this early return already carries a failure.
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
  const Eigen::MatrixXd z = SminkDesign(m.sample);
  const MatrixInversionResult inverse = InvertMatrix(z.transpose() * z);
  if (inverse.singular != 0) {
    r.singular = true;
    return r;
  }
  // The residuals come from these standardized coefficients, before any scaling back to the units
  // of X.
  const Eigen::VectorXd standardized = inverse.inverse * (z.transpose() * y);
  m.residuals = y - z * standardized;
  // y = c + sum_j b_j (x_j - mean_j) / s_j: slope b_j / s_j, constant
  // c - sum_j mean_j b_j / s_j.
  m.beta.resize(p + 1);
  m.beta(p) = standardized(p);
  // With mean 10, deviation 2, standardized slope 4 and constant 7, the slope becomes 2 and the
  // constant 7 - 10 * 2 = -13; at x = 12 both forms give 11. The slope must be stored before the
  // constant is reduced by it.
  for (Eigen::Index j = 0; j < p; ++j) {
    m.beta(j) = standardized(j) / m.sample.scale(j);
    m.beta(p) -= m.sample.mean(j) * m.beta(j);
  }
  m.weights.resize(n);
  // One slot per row, so that rows worked on at the same time write to different elements.
  std::vector<SminkFailure> failures(static_cast<size_t>(n), SminkFailure::None);
  // The sum is only a way to share the rows out; the weights are the result.
  (void)OrderedBlockSum(n, pool, [&](Eigen::Index t) {
    double point[2] = {0, 0};
    for (Eigen::Index j = 0; j < p; ++j) point[j] = x(t, j);
    const SminkValue f = SminkStandardizedDensityAt(m.sample, point, densityGamma, settings, SminkTerms::LeaveOutEqual);
    failures[static_cast<size_t>(t)] = f.failure;
    m.weights(t) = f.value * f.value;
    return 0.0;
  });
  // Scanned in row order, so the first failing row decides the failure whatever order the rows
  // were computed in.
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

SminkValue SminkRegressionAt(const SminkRegressionModel& model, const double* point, double gamma, SminkTerms terms) {
  const SminkSample& s = model.sample;
  const int p = s.Dimension();
  // Both densities and the smoothing standardized: the product of the
  // standard deviations they would each carry cancels in their ratios.
  const SminkValue atGamma = SminkStandardizedDensityAt(s, point, gamma, model.settings, terms);
  if (!atGamma.Ok()) return atGamma;
  const SminkValue atDelta = SminkStandardizedDensityAt(s, point, model.densityGamma, model.settings, terms);
  if (!atDelta.Ok()) return atDelta;
  // The line times the ratio of the densities, so that equal densities (at
  // gamma = delta = 1) give the line exactly.
  const double weighted = SminkLeastSquaresLine(model, point) * (atGamma.value / atDelta.value);
  // At gamma = 1 the factor a is 0 and the residual term vanishes, so the pass over the sample is
  // spared.
  if (gamma == 1) return {SminkFailure::None, weighted};
  const double a = std::sqrt(1 - gamma * gamma);
  // The kernel is divided by gamma once per dimension: gamma = 0.5 gives 2 for one variable and 4
  // for two.
  const double scale = p == 1 ? 1 / gamma : 1 / (gamma * gamma);
  double v[2] = {0, 0};
  SminkStandardize(s, point, v);
  double sum = 0;
  double u[2] = {0, 0};
  for (Eigen::Index t = 0; t < s.Size(); ++t) {
    if (terms == SminkTerms::LeaveOutEqual) {
      bool equal = true;
      // Compared in the units of the data and in all coordinates: at the point (1, 2) a row (1, 2)
      // is left out, a row (1, 3) stays.
      for (int j = 0; j < p; ++j) equal = equal && s.x(t, j) == point[j];
      if (equal) continue;
    }
    // The distance from the shrunken observation in widths: gamma = 0.6 gives a = 0.8, so v = 1
    // and z = 0.5 yield (1 - 0.4) / 0.6 = 1.
    for (int j = 0; j < p; ++j) u[j] = (v[j] - a * s.z(t, j)) / gamma;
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
    const SminkValue m = SminkRegressionAt(model, point, gamma, SminkTerms::LeaveOutEqual);
    failures[static_cast<size_t>(t)] = m.failure;
    const double e = model.y(t) - m.value;
    return e * e * model.weights(t);
  });
  for (const SminkFailure f : failures) {
    // A failed row has still added its term, so the sum may be used only after this check.
    if (f != SminkFailure::None) return {f, 0};
  }
  return {SminkFailure::None, sum / static_cast<double>(n)};
}

}  // namespace tav
