/*
 * Computes the integrals of an ICM test over a box of weight arguments, either exactly through
 * pair kernels or by random draws. Instruments are first bounded by BoundIcmInstruments, and the
 * correction for estimated parameters comes from IcmEstimationEffectMatrices; both go into
 * IcmIntegralInputs. The exact path has RunExactIcmRows fill an ExactIcmRows, which
 * ExactIcmIntegrals then sums up. The random path has MonteCarloIcmDraws evaluate IcmIntegrandsAt
 * at seeded points. Both can share work out to a BlockPool and be stopped, and both leave results
 * that a later call can build on.
 */
#include "num/icm/icm_integrals.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "num/core/block_pool.h"
#include "num/linalg/matrix_inversion.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

// Rows of pairs (draws) a block of the pool takes at a time: small enough
// for a stop to take effect soon, large enough for the hand-out to cost
// nothing.
constexpr int kIcmRowsPerBlock = 4;
// In a time series a draw passes over all rows and, for each, all its lag positions, so a single
// draw is work enough for a block.
constexpr int kIcmDrawsPerBlock = 1;

// Row t has t + 1 positions because one further back would reach before row 0 even at lag 0, where
// the value is 0 and adds nothing.
int IcmLagPositions(const IcmIntegralInputs& in, int t) { return in.timeSeries ? t + 1 : 1; }

// Instrument j's value at lag position m (from 1) of row t (from 0): 0 before
// the first row.
double IcmLaggedValue(const IcmIntegralInputs& in, int t, int j, int m) {
  // For t = 5, lag 2 and m = 3 this is row 1; at m = 5 it is -1 and the value counts as 0.
  const int r = t - in.lags[static_cast<std::size_t>(j)] - (m - 1);
  return r >= 0 ? in.s(r, j) : 0.0;
}

void RunBlocks(BlockPool* pool, int blocks, const std::function<void(int, int)>& work) {
  if (pool != nullptr) {
    pool->Run(blocks, work);
    return;
  }
  for (int b = 0; b < blocks; ++b) work(b, 0);
}

}  // namespace

// Each column is centred, divided by its standard deviation and passed through atan, which keeps
// it within pi/2 of 0. A column without spread cannot be scaled: it is set to 0, where it has no
// effect on the weights, and its index is reported while the status stays Success. At least two
// rows are needed for the division by n - 1.
BoundedInstruments BoundIcmInstruments(const Eigen::MatrixXd& z) {
  BoundedInstruments out;
  const Eigen::Index n = z.rows();
  if (n < 2 || !z.allFinite()) return out;
  out.s.resize(n, z.cols());
  for (Eigen::Index j = 0; j < z.cols(); ++j) {
    const double mean = z.col(j).sum() / static_cast<double>(n);
    double v = 0;
    for (Eigen::Index t = 0; t < n; ++t) v += (z(t, j) - mean) * (z(t, j) - mean) / static_cast<double>(n - 1);
    const double sd = std::sqrt(v);
    if (!(sd > 0)) {
      out.constantColumns.push_back(static_cast<int>(j));
      out.s.col(j).setZero();
      continue;
    }
    for (Eigen::Index t = 0; t < n; ++t) out.s(t, j) = std::atan((z(t, j) - mean) / sd);
  }
  out.status = NumericStatus::Success;
  return out;
}

// With A = DG'DG / n and B = DG' diag(u^2) DG / n, the sandwich is A^-1 B A^-1. Linearly dependent
// columns of dg make A singular and end in NumericalIssue.
IcmEstimationEffect IcmEstimationEffectMatrices(const Eigen::VectorXd& u, const Eigen::MatrixXd& dg) {
  IcmEstimationEffect out;
  const Eigen::Index n = dg.rows(), k = dg.cols();
  if (n < 1 || k < 1 || u.size() != n || k > 32767 || !u.allFinite() || !dg.allFinite()) return out;
  const double nn = static_cast<double>(n);
  const Eigen::MatrixXd a = dg.transpose() * dg / nn;
  const Eigen::MatrixXd b = dg.transpose() * u.array().square().matrix().asDiagonal() * dg / nn;
  MatrixInversionResult inv = InvertMatrix(a);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  out.inverseA = std::move(inv.inverse);
  out.sandwich = out.inverseA * b * out.inverseA;
  out.status = NumericStatus::Success;
  return out;
}

// The largest size the weight's argument can reach: each coordinate of a point is at most c,
// position m is scaled by 1/m^2, and each instrument counts with its largest value. For a time
// series with n = 3, c = 2 and one instrument of at most 1.5, this is 2 * 1.361 * 1.5 = 4.08.
double IcmArgumentBound(const IcmIntegralInputs& in) {
  const Eigen::Index n = in.s.rows();
  double positions = 1;
  if (in.timeSeries) {
    positions = 0;
    for (Eigen::Index m = 1; m <= n; ++m) positions += 1.0 / (static_cast<double>(m) * static_cast<double>(m));
  }
  double largest = 0;
  for (Eigen::Index j = 0; j < in.s.cols(); ++j) largest += n > 0 ? in.s.col(j).cwiseAbs().maxCoeff() : 0.0;
  return in.c * positions * largest;
}

NumericStatus CheckIcmIntegralInputs(const IcmIntegralInputs& in) {
  const Eigen::Index n = in.s.rows(), k = in.dg.cols();
  const bool sizes = n >= 1 && in.s.cols() >= 1 && static_cast<Eigen::Index>(in.lags.size()) == in.s.cols() &&
                     in.u.size() == n && in.dg.rows() == n && k >= 1 && in.inverseA.rows() == k &&
                     in.inverseA.cols() == k && in.sandwich.rows() == k && in.sandwich.cols() == k;
  if (!sizes || !(in.c > 0) || !std::isfinite(in.c) || !in.s.allFinite()) return NumericStatus::InvalidInput;
  if (std::any_of(in.lags.begin(), in.lags.end(), [](int l) { return l < 0; })) return NumericStatus::InvalidInput;
  if (in.weight != IcmWeight::CosSin && in.weight != IcmWeight::Exp) return NumericStatus::InvalidInput;
  // The exponential weight grows without limit in its argument, so its bound is checked as well.
  // The negated comparison also refuses a NaN bound.
  if (in.weight == IcmWeight::Exp && !(IcmArgumentBound(in) <= kIcmExpArgumentLimit))
    return NumericStatus::InvalidInput;
  return NumericStatus::Success;
}

// The mean over x uniform on (-g, g) of cos(x(y1 - y2)) is sin(f)/f, and that of exp(x(y1 + y2))
// is sinh(f)/f; independent coordinates multiply. With g = 1 and values 1.5 and 0.5 the factors
// are sin(1)/1 = 0.841 and sinh(2)/2 = 1.813.
double IcmBoxFactor(IcmWeight weight, double g, const double* y1, const double* y2, int p) {
  double product = 1;
  for (int j = 0; j < p; ++j) {
    const double f = weight == IcmWeight::CosSin ? g * (y1[j] - y2[j]) : g * (y1[j] + y2[j]);
    // Both quotients tend to 1 as f goes to 0, so skipping the factor gives the limit and avoids
    // 0/0.
    if (std::abs(f) <= 1e-20) continue;
    product *= weight == IcmWeight::CosSin ? std::sin(f) / f : std::sinh(f) / f;
  }
  return product;
}

namespace {

// K(t1, t2) with the instrument values gathered into the caller's buffers of p.
double IcmPairKernelWith(const IcmIntegralInputs& in, int t1, int t2, double* a, double* b) {
  const int p = static_cast<int>(in.s.cols());
  double kernel = 1;
  // The longer of the two rows decides: past its own start the shorter row gives 0, yet the other
  // still has values there. Positions past both would only multiply by 1.
  const int positions = std::max(IcmLagPositions(in, t1), IcmLagPositions(in, t2));
  for (int m = 1; m <= positions; ++m) {
    for (int j = 0; j < p; ++j) {
      a[j] = IcmLaggedValue(in, t1, j, m);
      b[j] = IcmLaggedValue(in, t2, j, m);
    }
    // The 1/m^2 scale is the one IcmIntegrandsAt puts on position m; the two must agree for the
    // exact and the random path to target the same integral.
    const double g = in.c / (static_cast<double>(m) * static_cast<double>(m));
    kernel *= IcmBoxFactor(in.weight, g, a, b, p);
  }
  return kernel;
}

}  // namespace

double IcmPairKernel(const IcmIntegralInputs& in, int t1, int t2) {
  std::vector<double> a(static_cast<std::size_t>(in.s.cols())), b(a.size());
  return IcmPairKernelWith(in, t1, t2, a.data(), b.data());
}

ExactIcmRows::ExactIcmRows(int n, int k)
    : t1(static_cast<std::size_t>(n), 0.0),
      diagonal(static_cast<std::size_t>(n), 0.0),
      kdg(Eigen::MatrixXd::Zero(n, k)),
      done(static_cast<std::size_t>(n), 0) {}

// Can be called again with the same inputs and the same rows after a stop, and goes on with the
// rows still missing. Blocks cover separate ranges of i and write only to the elements of their
// own rows, so the results need no lock. The rows must have been sized for this n and k.
void RunExactIcmRows(const IcmIntegralInputs& in, ExactIcmRows& rows, BlockPool* pool, const std::atomic<bool>* stop) {
  const int n = static_cast<int>(in.s.rows());
  const Eigen::Index k = in.dg.cols();
  // Rounds up: 10 rows give 3 blocks, the last with rows 8 and 9 only.
  const int blocks = (n + kIcmRowsPerBlock - 1) / kIcmRowsPerBlock;
  RunBlocks(pool, blocks, [&](int block, int) {
    Eigen::RowVectorXd kdg(k);
    std::vector<double> y1(static_cast<std::size_t>(in.s.cols())), y2(y1.size());
    for (int i = block * kIcmRowsPerBlock; i < std::min(n, (block + 1) * kIcmRowsPerBlock); ++i) {
      if (rows.done[static_cast<std::size_t>(i)] != 0) continue;
      // Looked at between rows only, so a row once begun is finished and stored whole.
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
      double t1 = 0;
      kdg.setZero();
      for (int l = 0; l < n; ++l) {
        const double kernel = IcmPairKernelWith(in, i, l, y1.data(), y2.data());
        t1 += in.u(l) * kernel;
        kdg += kernel * in.dg.row(l);
        // The kernel of a row with itself is 1 for the sine form but can exceed 1 for the
        // exponential one, so it is kept rather than assumed.
        if (l == i) rows.diagonal[static_cast<std::size_t>(i)] = in.u(i) * in.u(i) * kernel;
      }
      rows.t1[static_cast<std::size_t>(i)] = in.u(i) * t1;
      rows.kdg.row(i) = kdg;
      // Set after the results of the row are stored, so a flagged row is a complete one.
      rows.done[static_cast<std::size_t>(i)] = 1;
      rows.rowsDone.fetch_add(1);
    }
  });
}

// The rows hold only kernel sums, while u, dg and the two matrices are read again here, so in must
// be the one the rows were computed from.
IcmIntegrals ExactIcmIntegrals(const IcmIntegralInputs& in, const ExactIcmRows& rows) {
  IcmIntegrals out;
  if (CheckIcmIntegralInputs(in) != NumericStatus::Success || !rows.Complete()) return out;
  const Eigen::Index n = in.s.rows();
  const double nn = static_cast<double>(n);
  double t1 = 0, diagonal = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    t1 += rows.t1[static_cast<std::size_t>(i)];
    diagonal += rows.diagonal[static_cast<std::size_t>(i)];
  }
  // M1 = integral of b b' = DG' K DG / n^2; M2 = integral of d b' = DG' diag(U^2) K DG / n^2.
  const Eigen::MatrixXd m1 = in.dg.transpose() * rows.kdg / (nn * nn);
  const Eigen::MatrixXd m2 = in.dg.transpose() * in.u.array().square().matrix().asDiagonal() * rows.kdg / (nn * nn);
  out.t1 = t1 / nn;
  // The trace of sandwich * m1 is the integral of b' sandwich b, and that of inverseA * m2 the
  // integral of b' inverseA d, so t2 is the exact counterpart of s2 in IcmIntegrandsAt.
  out.t2 = diagonal / nn + (in.sandwich * m1).trace() - 2 * (in.inverseA * m2).trace();
  out.status = std::isfinite(out.t1) && std::isfinite(out.t2) ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return out;
}

IcmIntegrals ExactIcmIntegrals(const IcmIntegralInputs& in, BlockPool* pool) {
  if (CheckIcmIntegralInputs(in) != NumericStatus::Success) return {};
  ExactIcmRows rows(static_cast<int>(in.s.rows()), static_cast<int>(in.dg.cols()));
  RunExactIcmRows(in, rows, pool, nullptr);
  return ExactIcmIntegrals(in, rows);
}

// Row m - 1 of x holds the point for lag position m. With the matrices of
// IcmEstimationEffectMatrices for the same u and dg, s2 is the mean over t of (u(t) (w(t) - b'
// A^-1 dg(t)))^2, multiplied out so that one pass over the rows is enough.
IcmIntegrands IcmIntegrandsAt(const IcmIntegralInputs& in, const Eigen::MatrixXd& x) {
  const int n = static_cast<int>(in.s.rows());
  const int p = static_cast<int>(in.s.cols());
  const double nn = static_cast<double>(n);
  double sumUw = 0, sumU2w2 = 0;
  Eigen::VectorXd b = Eigen::VectorXd::Zero(in.dg.cols());
  Eigen::VectorXd d = Eigen::VectorXd::Zero(in.dg.cols());
  for (int t = 0; t < n; ++t) {
    double a = 0;
    const int positions = IcmLagPositions(in, t);
    for (int m = 1; m <= positions; ++m) {
      const double scale = 1.0 / (static_cast<double>(m) * static_cast<double>(m));
      for (int j = 0; j < p; ++j) a += x(m - 1, j) * IcmLaggedValue(in, t, j, m) * scale;
    }
    const double w = IcmWeightValue(in.weight, a);
    const double u2 = in.u(t) * in.u(t);
    sumUw += in.u(t) * w;
    sumU2w2 += u2 * w * w;
    b += w * in.dg.row(t).transpose();
    d += u2 * w * in.dg.row(t).transpose();
  }
  b /= nn;
  d /= nn;
  IcmIntegrands out;
  out.z2 = sumUw * sumUw / nn;
  out.s2 = sumU2w2 / nn + b.dot(in.sandwich * b) - 2 * b.dot(in.inverseA * d);
  return out;
}

// Draw number first + i has a seed of its own, so its point depends neither on the thread nor on
// how a run is split: draws 0 to 99 and then 100 to 199 use the same points as 0 to 199 at once.
MonteCarloIcmSums MonteCarloIcmDraws(const IcmIntegralInputs& in, uint32_t seed, int64_t first, int count,
                                     BlockPool* pool, const std::atomic<bool>* stop, std::atomic<int>* drawsDone) {
  MonteCarloIcmSums out;
  if (CheckIcmIntegralInputs(in) != NumericStatus::Success || count < 0 || first < 0 || first + count > INT32_MAX)
    return out;
  const int points = in.timeSeries ? static_cast<int>(in.s.rows()) : 1;
  const int p = static_cast<int>(in.s.cols());
  std::vector<IcmIntegrands> values(static_cast<std::size_t>(count));
  std::vector<char> finished(static_cast<std::size_t>(count), 0);
  const int blocks = (count + kIcmDrawsPerBlock - 1) / kIcmDrawsPerBlock;
  RunBlocks(pool, blocks, [&](int block, int) {
    Eigen::MatrixXd x(points, p);
    for (int i = block * kIcmDrawsPerBlock; i < std::min(count, (block + 1) * kIcmDrawsPerBlock); ++i) {
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
      SeededUniform uniform(PieceSeed(seed, static_cast<uint32_t>(first + i)));
      // Maps a uniform number to the box: 0.75 with c = 2 becomes 1. The filling order fixes which
      // number goes to which coordinate, so changing it changes the results for a seed.
      for (int m = 0; m < points; ++m)
        for (int j = 0; j < p; ++j) x(m, j) = (static_cast<double>(uniform()) - 0.5) * 2 * in.c;
      values[static_cast<std::size_t>(i)] = IcmIntegrandsAt(in, x);
      finished[static_cast<std::size_t>(i)] = 1;
      if (drawsDone != nullptr) drawsDone->fetch_add(1);
    }
  });
  // Sums only the unbroken run from the first draw. If a stop leaves draws 0, 1 and 3 finished,
  // draws is 2 and number 3 is dropped, so a caller can go on at first + draws without a gap or a
  // repeat. Adding in index order also keeps the rounding the same for any number of threads.
  for (int i = 0; i < count && finished[static_cast<std::size_t>(i)] != 0; ++i) {
    out.sumZ2 += values[static_cast<std::size_t>(i)].z2;
    out.sumS2 += values[static_cast<std::size_t>(i)].s2;
    ++out.draws;
  }
  out.status =
      std::isfinite(out.sumZ2) && std::isfinite(out.sumS2) ? NumericStatus::Success : NumericStatus::NumericalIssue;
  return out;
}

}  // namespace tav
