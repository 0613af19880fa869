#include "num/descriptive/summary_statistics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "num/core/power_of_two_scale.h"

namespace tav {

int DecilePosition(int j, int n) {
  const double share = static_cast<double>(j) / 10.0;  // formed first, as the positions are defined
  return static_cast<int>(std::nearbyint(share * static_cast<double>(n)));
}

SummaryStatistics ComputeSummaryStatistics(const std::vector<double>& values) {
  SummaryStatistics r;
  r.n = static_cast<int>(values.size());
  if (r.n == 0) return r;
  r.minimum = r.maximum = values[0];
  for (double v : values) {
    if (v < r.minimum) r.minimum = v;
    if (v > r.maximum) r.maximum = v;
  }
  // The sums are taken on the values scaled by a power of two, so that the
  // mean and the standard error of values near the largest doubles exist
  // even where the sum and the variance lie beyond the range.
  const int e = PowerOfTwoExponent(values);
  const std::vector<double> scaled = ScaledByPowerOfTwo(values, e);
  double sum = 0;
  for (double v : scaled) sum += v;
  const double mean = sum / r.n;
  r.sum = std::ldexp(sum, e);
  r.mean = std::ldexp(mean, e);
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  for (int j = 1; j <= 9; ++j) {
    const int p = DecilePosition(j, r.n);
    r.decilePosition[j - 1] = p;
    r.decile[j - 1] = p >= 1 ? sorted[p - 1] : 0.0;
  }
  if (r.n < 2) return r;
  double squares = 0;
  for (double v : scaled) squares += (v - mean) * (v - mean);
  const double variance = squares / (r.n - 1);
  r.variance = std::ldexp(variance, 2 * e);
  r.standardError = std::ldexp(std::sqrt(variance), e);
  r.status = NumericStatus::Success;
  return r;
}

MomentMatrices ComputeMomentMatrices(const Eigen::Ref<const Eigen::MatrixXd>& x) {
  MomentMatrices r;
  r.n = static_cast<int>(x.rows());
  const Eigen::Index k = x.cols();
  if (r.n < 2 || k < 1) return r;
  const double n = r.n;
  // Each variable is scaled by a power of two of its own, so that neither a
  // variable times 1e200 overflows the products nor one times 1e-200 loses
  // them; the correlations come out as those of the plain values.
  std::vector<int> e(static_cast<size_t>(k));
  Eigen::MatrixXd xs(x.rows(), k);
  for (Eigen::Index i = 0; i < k; ++i) {
    const Eigen::VectorXd column = x.col(i);
    e[static_cast<size_t>(i)] = PowerOfTwoExponent(std::span<const double>(column.data(), column.size()));
    for (Eigen::Index t = 0; t < x.rows(); ++t) xs(t, i) = std::ldexp(column(t), -e[static_cast<size_t>(i)]);
  }
  Eigen::VectorXd mean = Eigen::VectorXd::Zero(k);
  Eigen::MatrixXd moments = Eigen::MatrixXd::Zero(k, k), variance = Eigen::MatrixXd::Zero(k, k);
  // Each term is divided before it is added, so large samples of large
  // values do not overflow the sums.
  for (Eigen::Index t = 0; t < x.rows(); ++t)
    for (Eigen::Index i = 0; i < k; ++i) {
      mean(i) += xs(t, i) / n;
      for (Eigen::Index j = i; j < k; ++j) moments(i, j) += xs(t, i) * xs(t, j) / n;
    }
  Eigen::VectorXd d(k);
  for (Eigen::Index t = 0; t < x.rows(); ++t) {
    for (Eigen::Index i = 0; i < k; ++i) d(i) = xs(t, i) - mean(i);
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = i; j < k; ++j) variance(i, j) += d(i) * d(j) / (n - 1);
  }
  const auto exponent = [&e](Eigen::Index i) { return e[static_cast<size_t>(i)]; };
  r.mean.resize(k);
  r.moments.resize(k, k);
  r.variance.resize(k, k);
  r.stdError.resize(k);
  Eigen::VectorXd scaledError(k);
  bool constant = false;
  for (Eigen::Index i = 0; i < k; ++i) {
    r.mean(i) = std::ldexp(mean(i), exponent(i));
    for (Eigen::Index j = i; j < k; ++j) {
      r.moments(i, j) = r.moments(j, i) = std::ldexp(moments(i, j), exponent(i) + exponent(j));
      r.variance(i, j) = r.variance(j, i) = std::ldexp(variance(i, j), exponent(i) + exponent(j));
      r.momentsInRange = r.momentsInRange && std::isfinite(r.moments(i, j));
      r.varianceInRange = r.varianceInRange && std::isfinite(r.variance(i, j));
    }
    if (r.variance(i, i) < kConstantVarianceBound) constant = true;
    scaledError(i) = std::sqrt(std::max(variance(i, i), 0.0));
    r.stdError(i) = std::ldexp(scaledError(i), exponent(i));
  }
  r.correlation = Eigen::MatrixXd::Identity(k, k);
  r.correlationComputable = !constant;
  if (!constant)
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = i + 1; j < k; ++j) {
        const double c = variance(i, j) / (scaledError(i) * scaledError(j));
        if (!std::isfinite(c)) r.correlationComputable = false;
        r.correlation(i, j) = r.correlation(j, i) = c;
      }
  r.status = NumericStatus::Success;
  return r;
}

Eigen::MatrixXd StandardizedEigenvectors(const Eigen::Ref<const Eigen::MatrixXd>& vectors) {
  Eigen::MatrixXd s = vectors;
  for (Eigen::Index j = 0; j < s.cols(); ++j) {
    const double h = s.col(j).cwiseAbs().maxCoeff();
    if (h > 0) s.col(j) /= h;
  }
  return s;
}

}  // namespace tav
