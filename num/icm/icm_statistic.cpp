/*
 * Forms the kernel matrix of a bounded sample and computes from it the numerator and denominator
 * of the test statistic. The IcmKernel constructor fills an upper triangle of pair factors, turns
 * them into lag sums when lags are asked for, and mirrors the result into a full matrix.
 * IcmStatisticOf needs that finished matrix: one product with it supplies both the numerator and
 * the matrices of the correction. ComputeIcmTest runs the two in order and hands the kernel back
 * for reuse.
 */
#include "num/icm/icm_statistic.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "num/core/block_pool.h"
#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

// Columns of the factor pass, diagonals of the lag pass and rows of a
// product handed out as one block: fixed by the sizes alone, so each block
// is the same computation on any number of threads.
constexpr int kIcmKernelBlock = 32;
constexpr int kIcmApplyRows = 128;

// Blocks may run at the same time and in any order, so the work of one block must write only
// entries that no other block reads or writes.
void RunIcmBlocks(BlockPool* pool, int blocks, const std::function<void(int)>& work) {
  if (pool != nullptr) {
    pool->Run(blocks, [&](int block, int) { work(block); });
  } else {
    for (int b = 0; b < blocks; ++b) work(b);
  }
}

// Rounds up, so a last partial block is counted: 33 items in blocks of 32 make 2, and 0 items make
// none.
int BlockCount(int items, int size) { return (items + size - 1) / size; }

bool IcmSettingsValid(const IcmSettings& s, int n) {
  // The negated comparisons also turn away NaN, which fails every comparison.
  if (!(s.c > 0) || !std::isfinite(s.c) || s.lags < 0) return false;
  if (s.lags > 0 && (!(s.gamma > 0) || !(s.gamma < 1))) return false;
  return n - s.lags >= 2;
}

}  // namespace

// Near 0 the quotient tends to 1, and at 0 itself it would be 0/0.
double IcmKernelFactor(double x) { return std::abs(x) < 0.00001 ? 1.0 : std::sin(x) / x; }

int IcmLagCount(int n, double alpha) {
  return static_cast<int>(std::lround(std::exp(alpha * std::log(static_cast<double>(n)))));
}

IcmKernel::IcmKernel(const Eigen::MatrixXd& zhat, const IcmSettings& settings, BlockPool* pool,
                     std::atomic<int>* rowsDone, const std::atomic<bool>* stop) {
  const int n = static_cast<int>(zhat.rows());
  // Returning here leaves the matrix empty and Finished() false.
  if (!IcmSettingsValid(settings, n) || n > kIcmLargestKernel || !zhat.allFinite()) return;
  const int lags = settings.lags;
  const double c = settings.c;
  const Eigen::MatrixXd scaled = c * zhat;
  Eigen::MatrixXd k(n, n);
  std::atomic<bool> stopped{false};
  // Once the flag has been seen, stopped stays true, so later blocks are skipped even if the
  // caller lowers the flag again. A block already begun runs to its end.
  auto stopNow = [&] {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) stopped.store(true, std::memory_order_relaxed);
    return stopped.load(std::memory_order_relaxed);
  };
  // The factor of each pair, upper triangle, column by column.
  RunIcmBlocks(pool, BlockCount(n, kIcmKernelBlock), [&](int block) {
    if (stopNow()) return;
    const int end = std::min(n, (block + 1) * kIcmKernelBlock);
    for (int b = block * kIcmKernelBlock; b < end; ++b) {
      for (int a = 0; a <= b; ++a) {
        double f = 1;
        for (Eigen::Index j = 0; j < scaled.cols(); ++j) f *= IcmKernelFactor(scaled(a, j) - scaled(b, j));
        k(a, b) = f;
      }
      if (rowsDone != nullptr) rowsDone->fetch_add(1, std::memory_order_relaxed);
    }
  });
  // After a stop some factors were never written, so the lag pass must not read them.
  if (lags > 0 && !stopped.load()) {
    // Along each diagonal from its end: the weighted sum of the running
    // products of the lags' factors replaces the factor of the pair, whose
    // own value only pairs further down the diagonal needed.
    const double gamma = settings.gamma;
    RunIcmBlocks(pool, BlockCount(n, kIcmKernelBlock), [&](int block) {
      if (stopNow()) return;
      const int end = std::min(n, (block + 1) * kIcmKernelBlock);
      for (int d = block * kIcmKernelBlock; d < end; ++d) {
        // Each entry needs the raw factors up to lags places before it on its diagonal. Going from
        // the end down overwrites an entry only after its readers are done, and no diagonal
        // touches another.
        for (int t = n - 1 - d; t >= lags; --t) {
          double product = 1, sum = 0;
          for (int l = 1; l <= lags; ++l) {
            // With two lags, gamma = .9 and factors .5 and .4, product runs .45, .162 and sum ends
            // at .612. On the main diagonal the factors are 1, which gives .9 + .81 = 1.71.
            product *= k(t - l, t + d - l);
            product *= gamma;
            sum += product;
          }
          k(t, t + d) = sum;
        }
        // Diagonals too short to hold a lag sum are counted as well, so the count reaches Work().
        if (rowsDone != nullptr) rowsDone->fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  if (stopped.load()) return;
  const int v = n - lags;
  // The first lags rows and columns still hold raw factors and are dropped. The passes wrote only
  // the upper triangle, so the lower one must be mirrored before Apply multiplies by whole rows.
  k_ = k.bottomRightCorner(v, v);
  k_.triangularView<Eigen::StrictlyLower>() = k_.transpose();
  first_ = lags;
  finished_ = true;
}

int IcmKernel::Work(int n, const IcmSettings& settings) { return settings.lags > 0 ? 2 * n : n; }

Eigen::MatrixXd IcmKernel::Apply(const Eigen::MatrixXd& x, BlockPool* pool) const {
  const int v = Size();
  Eigen::MatrixXd out(v, x.cols());
  RunIcmBlocks(pool, BlockCount(v, kIcmApplyRows), [&](int block) {
    const int start = block * kIcmApplyRows;
    const int rows = std::min(v, start + kIcmApplyRows) - start;
    out.middleRows(start, rows).noalias() = k_.middleRows(start, rows) * x;
  });
  return out;
}

IcmStatistic IcmStatisticOf(const IcmSample& sample, const IcmKernel& kernel, BlockPool* pool) {
  IcmStatistic st;
  const int v = kernel.Size();
  const int m = static_cast<int>(sample.derivative.cols());
  // The kernel must cover exactly the tail of this sample, or residuals and kernel rows would be
  // paired wrongly.
  if (!kernel.Finished() || m < 1 || kernel.FirstObservation() + v != sample.n()) return st;
  st.v = v;
  const double nu = v;
  const Eigen::VectorXd u = sample.residual.tail(v);
  const Eigen::MatrixXd g = sample.derivative.bottomRows(v);
  // U and G side by side need only one pass over the large matrix: column 0 of the product is KU,
  // the rest KG.
  Eigen::MatrixXd ug(v, m + 1);
  ug.col(0) = u;
  ug.rightCols(m) = g;
  const Eigen::MatrixXd kug = kernel.Apply(ug, pool);
  const Eigen::VectorXd u2 = u.array().square();
  const Eigen::MatrixXd u2g = g.array().colwise() * u2.array();
  st.numerator = u.dot(kug.col(0)) / nu;
  const Eigen::MatrixXd kg = kug.rightCols(m);
  const Eigen::MatrixXd a = g.transpose() * g / nu;
  const Eigen::MatrixXd q = g.transpose() * u2g / nu;
  const Eigen::MatrixXd r = g.transpose() * kg / (nu * nu);
  const Eigen::MatrixXd s = u2g.transpose() * kg / (nu * nu);
  const double t3 = u2.dot(kernel.Matrix().diagonal()) / nu;
  MatrixInversionResult inv = InvertMatrix(a);
  // On this return v and the numerator are already set, while the denominator is still 0.
  if (inv.singular != 0) {
    st.status = NumericStatus::NumericalIssue;
    return st;
  }
  st.inverseA = std::move(inv.inverse);
  const Eigen::MatrixXd& ai = st.inverseA;
  // The trace of S A^-1 as a sum of elementwise products, without forming the matrix product.
  const double t1 = (s.array() * ai.transpose().array()).sum();
  Eigen::MatrixXd mirrored = s;
  // S is in general not symmetric, so mirroring changes it: rows (1, 2), (3, 4) become (1, 2), (2,
  // 4). With one parameter both denominators agree.
  mirrored.triangularView<Eigen::StrictlyLower>() = s.transpose();
  const double t1Mirrored = (mirrored.array() * ai.transpose().array()).sum();
  st.correction = ai * r * ai;
  const double t2 = (st.correction * q).trace();
  st.denominator = t2 + t3 - 2 * t1;
  st.denominatorMirroredS = t2 + t3 - 2 * t1Mirrored;
  st.status = std::isfinite(st.numerator) && std::isfinite(st.denominator) ? NumericStatus::Success
                                                                           : NumericStatus::NumericalIssue;
  return st;
}

IcmTest ComputeIcmTest(const IcmSample& sample, const IcmSettings& settings, BlockPool* pool,
                       std::atomic<int>* rowsDone, const std::atomic<bool>* stop) {
  IcmTest test;
  auto kernel = std::make_shared<IcmKernel>(sample.zhat, settings, pool, rowsDone, stop);
  // Without a finished kernel the test keeps a null kernel pointer and the InvalidInput status.
  if (!kernel->Finished()) {
    test.statistic.stopped = stop != nullptr && stop->load();
    return test;
  }
  test.statistic = IcmStatisticOf(sample, *kernel, pool);
  test.kernel = std::move(kernel);
  return test;
}

}  // namespace tav
