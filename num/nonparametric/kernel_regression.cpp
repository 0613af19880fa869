/*
 * Estimates m(x) as ratios of normal kernel sums, at one point or at every observation with that
 * observation left out. MakeKernelRegression has to come first: it checks the input and stores the
 * inverse variance matrix and the count of continuous X, which the later calls use without
 * checking again. The exponents are formed once without the bandwidth, so the same column serves
 * both h1 and h2. KernelRegressionAt takes its ratios from EstimateFromForms, while
 * CrossValidateBandwidth gathers the sums of all observations pair by pair and forms the same
 * ratios itself.
 */
#include "num/nonparametric/kernel_regression.h"

#include <algorithm>
#include <cmath>

#include "num/core/block_pool.h"
#include "num/nonparametric/kernel_exp.h"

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
  // The returns below this line all mean a variance matrix that cannot be inverted, so the status
  // is set once here and becomes Success only at the end.
  r.status = NumericStatus::NumericalIssue;
  if (k == 1) {
    if (!(v(0, 0) > 0)) return r;
    d.inverse(0, 0) = 1 / v(0, 0);
  } else {
    // Through the correlation rather than the determinant, which for X near
    // 1E-150 (or 1E+150) is near 1E-600 (1E+600), beyond the doubles.
    if (!(v(0, 0) > 0 && v(1, 1) > 0)) return r;
    const double s0 = std::sqrt(v(0, 0)), s1 = std::sqrt(v(1, 1));
    const double rho = v(0, 1) / s0 / s1;
    const double oneMinus = 1 - rho * rho;
    // 1 - rho^2 is the determinant of the correlation matrix. Collinear columns can leave rounding
    // noise there instead of 0, so the bound lies above that noise: rho = 0.5 gives 0.75 and
    // passes, rho = 1 - 1e-15 gives about 2e-15 and is refused.
    if (!(oneMinus > 1e-14)) return r;
    // With variances 4 and 9 and covariance 3, rho is 0.5 and oneMinus 0.75, so off = -0.5 / 2 / 3
    // / 0.75 = -1/9, the same as -3 over the determinant 27.
    const double off = -rho / s0 / s1 / oneMinus;
    d.inverse << 1 / v(0, 0) / oneMinus, off, off, 1 / v(1, 1) / oneMinus;
  }
  d.continuous = 0;
  for (const bool b : discrete) d.continuous += b ? 0 : 1;
  r.status = NumericStatus::Success;
  return r;
}

namespace {

// The quadratic form of the differences to the point, halved: the exponent
// of every kernel term before the bandwidth divides it. Whole columns at a
// time, so that the exponentials below run several values an instruction;
// each value comes out the same whichever thread or call takes it.
// Rows from..n-1.
void HalfQuadraticForms(const KernelRegressionData& data, const double* point, Eigen::ArrayXd& half,
                        Eigen::Index from = 0) {
  const Eigen::Matrix2d& w = data.inverse;
  const Eigen::Index m = data.x.rows() - from;
  if (data.x.cols() == 1) {
    const Eigen::ArrayXd u = point[0] - data.x.col(0).tail(m).array();
    half = (0.5 * w(0, 0)) * u.square();
  } else {
    const Eigen::ArrayXd u0 = point[0] - data.x.col(0).tail(m).array();
    const Eigen::ArrayXd u1 = point[1] - data.x.col(1).tail(m).array();
    half = 0.5 * (w(0, 0) * u0.square() + w(1, 1) * u1.square() + 2 * w(0, 1) * (u0 * u1));
  }
}

struct KernelBandwidths {
  double h1 = 0, h2 = 0, lambda = 0;
  bool correct = false;
};

// For n = 1024 and one continuous X the powers are -1/5 and -1/10, so h1 = c/4, h2 = c/2 and
// lambda = 1/4. lambda does not depend on c and stays below 1 because n is at least 2, which keeps
// the division by 1 - lambda defined. With discrete X alone h2 is just h1 and goes unused.
KernelBandwidths BandwidthsFor(const KernelRegressionData& data, double c) {
  const auto nd = static_cast<double>(data.x.rows());
  const double order = 2;
  const double d = data.continuous;
  KernelBandwidths b;
  b.h1 = c * std::pow(nd, -1 / (2 * order + d));
  b.correct = data.continuous > 0;
  b.h2 = b.correct ? c * std::pow(nd, -1 / (2 * (2 * order + d))) : b.h1;
  b.lambda = b.correct ? std::pow(nd, -order / (2 * (2 * order + d))) : 0;
  return b;
}

// The estimate from the halved forms; scratch holds the kernel values.
KernelRegressionValue EstimateFromForms(const KernelRegressionData& data, const KernelBandwidths& b,
                                        const Eigen::ArrayXd& half, Eigen::Index leftOut, Eigen::ArrayXd& kernel) {
  const auto g = [&](double h, double& weight) {
    kernel = half * (-1 / (h * h));
    KernelExpColumn(kernel.data(), kernel.data(), static_cast<int>(kernel.size()));
    // Zeroed after the exponentials, so the left-out row adds nothing to the weight or to the
    // weighted sum of Y.
    if (leftOut >= 0) kernel(leftOut) = 0;
    weight = kernel.sum();
    return (kernel * data.y.array()).sum();
  };
  double w1 = 0, w2 = 0;
  const double s1 = g(b.h1, w1);
  // Without any weight the ratio would be 0/0.
  if (!(w1 > 0)) return {NumericStatus::NumericalIssue, 0};
  const double g1 = s1 / w1;
  if (!b.correct) return {NumericStatus::Success, g1};
  const double s2 = g(b.h2, w2);
  if (!(w2 > 0)) return {NumericStatus::NumericalIssue, 0};
  // The leading bias of each ratio grows with h^2, so lambda times the second carries the bias of
  // the first and the difference cancels it. With g1 = 2.1, s2 / w2 = 2.4 and lambda = 0.25 this
  // is (2.1 - 0.6) / 0.75 = 2.
  return {NumericStatus::Success, (g1 - b.lambda * (s2 / w2)) / (1 - b.lambda)};
}

}  // namespace

KernelRegressionValue KernelRegressionAt(const KernelRegressionData& data, const double* point, double c,
                                         Eigen::Index leftOut) {
  if (!(c > 0) || data.x.rows() < 2) return {};
  Eigen::ArrayXd half, kernel;
  HalfQuadraticForms(data, point, half);
  return EstimateFromForms(data, BandwidthsFor(data, c), half, leftOut, kernel);
}

std::vector<double> BandwidthGrid(double c1, double c2, int points) {
  if (points <= 1) return {c1};
  std::vector<double> grid(static_cast<size_t>(points));
  // BandwidthGrid(0.5, 2, 4) gives 0.5, 1, 1.5 and 2; the early return above keeps the divisor
  // from being 0.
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
  // The block count depends on n alone, never on the number of threads, because another grouping
  // of the additions would round differently. n = 5 gives 1 block, n = 100 gives 12 and n = 1000
  // gives 64.
  const int blocks = static_cast<int>(std::clamp<Eigen::Index>(n / 8, 1, 64));
  // Each block's array holds four runs of n cells: weighted Y and weight for h1, then the same two
  // for h2. The arrays are allocated once and cleared by each block at every grid point.
  std::vector<Eigen::ArrayXd> sums(static_cast<size_t>(blocks), Eigen::ArrayXd(4 * n));
  for (size_t g = 0; g < grid.size(); ++g) {
    const double c = grid[g];
    if (!(c > 0)) return r;
    std::fill(failed.begin(), failed.end(), 0);
    const KernelBandwidths bandwidths = BandwidthsFor(data, c);
    // The kernel is symmetric: each pair is computed once, in the row of its
    // first observation, and added to the sums of both. Every block keeps
    // its own sums; they are added in block order.
    const auto work = [&](int block, int /*worker*/) {
      Eigen::ArrayXd& acc = sums[static_cast<size_t>(block)];
      acc.setZero();
      Eigen::ArrayXd half, kernel;
      for (Eigen::Index i = block; i + 1 < n; i += blocks) {
        const Eigen::Index m = n - i - 1;
        double point[2] = {0, 0};
        for (Eigen::Index j = 0; j < k; ++j) point[j] = data.x(i, j);
        HalfQuadraticForms(data, point, half, i + 1);
        const auto y = data.y.tail(m).array();
        for (int pass = 0; pass < (bandwidths.correct ? 2 : 1); ++pass) {
          const double h = pass == 0 ? bandwidths.h1 : bandwidths.h2;
          kernel = half * (-1 / (h * h));
          KernelExpColumn(kernel.data(), kernel.data(), static_cast<int>(m));
          const Eigen::Index at = 2 * pass * n;  // s then w, for h1 and then h2
          // Row i collects the Y of the later rows, and each later row collects y(i) with the same
          // weight. The pair of i with itself is never formed, and that is what leaves each
          // observation out of its own estimate.
          acc(at + i) += (kernel * y).sum();
          acc(at + n + i) += kernel.sum();
          acc.segment(at + i + 1, m) += kernel * data.y(i);
          acc.segment(at + n + i + 1, m) += kernel;
        }
      }
    };
    if (pool != nullptr && pool->Workers() > 1) {
      pool->Run(blocks, work);
    } else {
      for (int b = 0; b < blocks; ++b) work(b, 0);
    }
    Eigen::ArrayXd total = sums[0];
    for (int b = 1; b < blocks; ++b) total += sums[static_cast<size_t>(b)];
    double sum = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
      const double w1 = total(n + i), w2 = total(3 * n + i);
      if (!(w1 > 0) || (bandwidths.correct && !(w2 > 0))) {
        failed[static_cast<size_t>(i)] = 1;
        continue;
      }
      const double g1 = total(i) / w1;
      const double m =
          bandwidths.correct ? (g1 - bandwidths.lambda * (total(2 * n + i) / w2)) / (1 - bandwidths.lambda) : g1;
      const double e = data.y(i) - m;
      sum += e * e;
    }
    for (const char f : failed) {
      if (f != 0) {
        r.status = NumericStatus::NumericalIssue;
        r.failedC = c;
        return r;
      }
    }
    const double mse = sum / static_cast<double>(n - 1);
    r.mse.push_back(mse);
    // bestMse starts at 0, which a positive error could not beat, so the first grid point is taken
    // unconditionally.
    if (g == 0 || mse <= r.bestMse) {
      r.bestMse = mse;
      r.best = c;
    }
    // Asked after the point is recorded, so a stop keeps it; a stop at the last point also reports
    // NoConvergence.
    if (progress && !progress(static_cast<int>(g) + 1, static_cast<int>(grid.size()))) {
      r.status = NumericStatus::NoConvergence;
      return r;
    }
  }
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav
