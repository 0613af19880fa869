#include "num/nonparametric/kernel_regression.h"

#include <cmath>

#include "num/nonparametric/ordered_block_sum.h"

namespace tav {

KernelRegressionSetup MakeKernelRegression(const Eigen::Ref<const Eigen::VectorXd>& y,
                                           const Eigen::Ref<const Eigen::MatrixXd>& x,
                                           const std::vector<bool>& discrete) {
  KernelRegressionSetup r;
  const Eigen::Index n = x.rows();
  const Eigen::Index k = x.cols();
  if ((k != 1 && k != 2) || n < 2 || y.size() != n || static_cast<Eigen::Index>(discrete.size()) != k ||
      !x.allFinite() || !y.allFinite()) {
    return r;
  }
  KernelRegressionData& d = r.data;
  d.y = y;
  d.x = x;
  const auto nd = static_cast<double>(n);
  Eigen::Matrix2d v = Eigen::Matrix2d::Zero();
  Eigen::Vector2d mean = Eigen::Vector2d::Zero();
  for (Eigen::Index j = 0; j < k; ++j) mean(j) = x.col(j).sum() / nd;
  for (Eigen::Index a = 0; a < k; ++a) {
    for (Eigen::Index b = 0; b < k; ++b) {
      v(a, b) = ((x.col(a).array() - mean(a)) * (x.col(b).array() - mean(b))).sum() / nd;
    }
  }
  d.inverse.setZero();
  r.status = NumericStatus::NumericalIssue;
  if (k == 1) {
    if (!(v(0, 0) > 0)) return r;
    d.inverse(0, 0) = 1 / v(0, 0);
  } else {
    const double det = v(0, 0) * v(1, 1) - v(0, 1) * v(1, 0);
    if (!(det > 1e-14 * v(0, 0) * v(1, 1))) return r;
    d.inverse << v(1, 1), -v(0, 1), -v(1, 0), v(0, 0);
    d.inverse /= det;
  }
  d.continuous = 0;
  for (const bool b : discrete) d.continuous += b ? 0 : 1;
  r.status = NumericStatus::Success;
  return r;
}

KernelRegressionValue KernelRegressionAt(const KernelRegressionData& data, const double* point, double c,
                                         Eigen::Index leftOut) {
  const Eigen::Index n = data.x.rows();
  const Eigen::Index k = data.x.cols();
  if (!(c > 0)) return {};
  const auto nd = static_cast<double>(n);
  const double order = 2;
  const double d = data.continuous;
  const double h1 = c * std::pow(nd, -1 / (2 * order + d));
  const bool correct = data.continuous > 0;
  const double h2 = correct ? c * std::pow(nd, -1 / (2 * (2 * order + d))) : h1;
  const double lambda = correct ? std::pow(nd, -order / (2 * (2 * order + d))) : 0;
  const Eigen::Matrix2d& w = data.inverse;
  double s1 = 0, w1 = 0, s2 = 0, w2 = 0;
  for (Eigen::Index t = 0; t < n; ++t) {
    if (t == leftOut) continue;
    double q = 0;
    if (k == 1) {
      const double u = point[0] - data.x(t, 0);
      q = w(0, 0) * u * u;
    } else {
      const double u0 = point[0] - data.x(t, 0);
      const double u1 = point[1] - data.x(t, 1);
      q = w(0, 0) * u0 * u0 + w(1, 1) * u1 * u1 + 2 * w(0, 1) * u0 * u1;
    }
    // Q(u/h) = Q(u)/h^2 for the quadratic form of the differences.
    const double k1 = std::exp(-0.5 * q / (h1 * h1));
    s1 += k1 * data.y(t);
    w1 += k1;
    if (correct) {
      const double k2 = std::exp(-0.5 * q / (h2 * h2));
      s2 += k2 * data.y(t);
      w2 += k2;
    }
  }
  if (!(w1 > 0) || (correct && !(w2 > 0))) return {NumericStatus::NumericalIssue, 0};
  const double g1 = s1 / w1;
  if (!correct) return {NumericStatus::Success, g1};
  return {NumericStatus::Success, (g1 - lambda * (s2 / w2)) / (1 - lambda)};
}

std::vector<double> BandwidthGrid(double c1, double c2, int points) {
  if (points <= 1) return {c1};
  std::vector<double> grid(static_cast<size_t>(points));
  for (int j = 0; j < points; ++j) grid[static_cast<size_t>(j)] = c1 + (c2 - c1) * j / (points - 1);
  return grid;
}

KernelCrossValidation CrossValidateBandwidth(const KernelRegressionData& data, const std::vector<double>& grid,
                                             BlockPool* pool, const std::function<bool(int, int)>& progress) {
  KernelCrossValidation r;
  const Eigen::Index n = data.x.rows();
  const Eigen::Index k = data.x.cols();
  if (n < 2 || grid.empty()) return r;
  std::vector<char> failed(static_cast<size_t>(n), 0);
  for (size_t g = 0; g < grid.size(); ++g) {
    const double c = grid[g];
    if (!(c > 0)) return r;
    std::fill(failed.begin(), failed.end(), 0);
    const double sum = OrderedBlockSum(n, pool, [&](Eigen::Index i) {
      double point[2] = {0, 0};
      for (Eigen::Index j = 0; j < k; ++j) point[j] = data.x(i, j);
      const KernelRegressionValue m = KernelRegressionAt(data, point, c, i);
      if (m.status != NumericStatus::Success) {
        failed[static_cast<size_t>(i)] = 1;
        return 0.0;
      }
      const double e = data.y(i) - m.value;
      return e * e;
    });
    for (const char f : failed) {
      if (f != 0) {
        r.status = NumericStatus::NumericalIssue;
        r.failedC = c;
        return r;
      }
    }
    const double mse = sum / static_cast<double>(n - 1);
    r.mse.push_back(mse);
    if (g == 0 || mse <= r.bestMse) {
      r.bestMse = mse;
      r.best = c;
    }
    if (progress && !progress(static_cast<int>(g) + 1, static_cast<int>(grid.size()))) {
      r.status = NumericStatus::NoConvergence;
      return r;
    }
  }
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav
