#include "num/descriptive/summary_statistics.h"

#include <algorithm>
#include <cmath>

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
    r.sum += v;
  }
  r.mean = r.sum / r.n;
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  for (int j = 1; j <= 9; ++j) {
    const int p = DecilePosition(j, r.n);
    r.decilePosition[j - 1] = p;
    r.decile[j - 1] = p >= 1 ? sorted[p - 1] : 0.0;
  }
  if (r.n < 2) return r;
  double squares = 0;
  for (double v : values) squares += (v - r.mean) * (v - r.mean);
  r.variance = squares / (r.n - 1);
  r.standardError = std::sqrt(r.variance);
  r.status = NumericStatus::Success;
  return r;
}

MomentMatrices ComputeMomentMatrices(const Eigen::Ref<const Eigen::MatrixXd>& x) {
  MomentMatrices r;
  r.n = static_cast<int>(x.rows());
  const Eigen::Index k = x.cols();
  if (r.n < 2 || k < 1) return r;
  const double n = r.n;
  r.mean = Eigen::VectorXd::Zero(k);
  r.moments = Eigen::MatrixXd::Zero(k, k);
  r.variance = Eigen::MatrixXd::Zero(k, k);
  // Each term is divided before it is added, so large samples of large
  // values do not overflow the sums.
  for (Eigen::Index t = 0; t < x.rows(); ++t)
    for (Eigen::Index i = 0; i < k; ++i) {
      r.mean(i) += x(t, i) / n;
      for (Eigen::Index j = i; j < k; ++j) r.moments(i, j) += x(t, i) * x(t, j) / n;
    }
  Eigen::VectorXd d(k);
  for (Eigen::Index t = 0; t < x.rows(); ++t) {
    for (Eigen::Index i = 0; i < k; ++i) d(i) = x(t, i) - r.mean(i);
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = i; j < k; ++j) r.variance(i, j) += d(i) * d(j) / (n - 1);
  }
  r.stdError = Eigen::VectorXd::Zero(k);
  bool constant = false;
  for (Eigen::Index i = 0; i < k; ++i) {
    for (Eigen::Index j = i + 1; j < k; ++j) {
      r.moments(j, i) = r.moments(i, j);
      r.variance(j, i) = r.variance(i, j);
    }
    if (r.variance(i, i) < kConstantVarianceBound) constant = true;
    r.stdError(i) = std::sqrt(std::max(r.variance(i, i), 0.0));
  }
  r.correlation = Eigen::MatrixXd::Identity(k, k);
  r.correlationComputable = !constant;
  if (!constant)
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = i + 1; j < k; ++j) {
        const double c = r.variance(i, j) / (r.stdError(i) * r.stdError(j));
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
