#include "num/regression/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "num/core/double_double_matrix.h"
#include "num/core/not_a_number.h"
#include "num/core/row_chunks.h"
#include "num/linalg/symmetric_eigen.h"
#include "num/regression/moment_inversion.h"

namespace tav {
namespace {

LeastSquaresResult Fail(LeastSquaresResult r, LeastSquaresFailure failure) {
  r.failure = failure;
  r.status = failure == LeastSquaresFailure::InvalidInput || failure == LeastSquaresFailure::TooFewObservations
                 ? NumericStatus::InvalidInput
                 : NumericStatus::NumericalIssue;
  return r;
}

// A row [x, y] is left out when the data set has a missing-value code and
// one of its values equals it exactly.
bool IsUsable(const std::vector<double>& row, double missingCode) {
  if (missingCode == 0) return true;
  for (const double v : row)
    if (v == missingCode) return false;
  return true;
}

// The program rounds the eigenvalue to 15 decimals before it judges it, so a
// value below 5e-16 counts as 0. Magnitudes of 1 and more have no digits
// that far out worth rounding.
double RoundTo15Decimals(double x) {
  if (!(std::fabs(x) < 1)) return x;
  return std::round(x * 1e15) / 1e15;
}

// The smallest eigenvalue of X'X/n. Eigenvalues of the double-rounded
// moment matrix are known only to about 1e-16 of the largest one, which for
// polynomial or trending regressors is many orders above the smallest; the
// largest eigenvalue of the inverse has no such trouble (only its small
// ones are lost in the inverse's rounding), and its reciprocal is the
// smallest eigenvalue. Without an inverse the moment matrix itself is asked.
double SmallestEigenvalue(const DoubleDoubleMatrix& moments, const MomentInverse& inverse) {
  if (!inverse.singular()) {
    const SymmetricEigenResult e = SymmetricEigen(inverse.inverse.ToDouble());
    if (e.d.size() > 0 && e.d(0) > 0) return 1 / e.d(0);
  }
  const SymmetricEigenResult e = SymmetricEigen(moments.ToDouble());
  return e.d.size() > 0 ? e.d(e.d.size() - 1) : kNaN;
}

// The Jarque-Bera statistic from the residuals' moments about their mean.
// With an intercept (or any regressors whose span holds the constant) that
// mean is 0 up to rounding and this is the textbook statistic. Without one
// the residuals need not average 0, and moments about 0 would mix their mean
// into the skewness and kurtosis: a symmetric residual series with a mean
// away from 0 would count as skewed.
double JarqueBera(const Eigen::VectorXd& u) {
  const Eigen::Index n = u.size();
  const DoubleDouble dn(static_cast<double>(n));
  DoubleDouble sum;
  for (Eigen::Index t = 0; t < n; ++t) sum += u(t);
  const DoubleDouble mean = sum / dn;
  DoubleDouble s2, s3, s4;
  for (Eigen::Index t = 0; t < n; ++t) {
    const DoubleDouble d = DoubleDouble(u(t)) - mean;
    const DoubleDouble d2 = d * d;
    s2 += d2;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  const double m2 = (s2 / dn).value();
  const double sk = (s3 / dn).value() / std::pow(m2, 1.5);
  const double ku = (s4 / dn).value() / (m2 * m2);
  return dn.value() * (sk * sk / 6 + (ku - 3) * (ku - 3) / 24);
}

// One read of every row: which rows are usable (the missing-value code
// marks the ones to leave out; what remains must be finite), and for those
// [x, y]'[x, y], the sum of y and the count of exact ones per regressor.
// Long data are read in chunks side by side (num/core/row_chunks.h) whose
// sums are added in order; a chunk stops at its first row that is not
// finite, and so does the whole read.
struct FirstMoments {
  explicit FirstMoments(int k) : sums(k + 1), ones(static_cast<size_t>(k), 0) {}
  CrossProductSums sums;  // [x, y]'[x, y]
  DoubleDouble sumY;
  std::vector<int> ones;
  bool finite = true;
  int n = 0;
};

FirstMoments SumChunkFirstMoments(const LeastSquaresSpecification& spec, int k, Eigen::Index first, Eigen::Index end,
                                  std::vector<unsigned char>& used) {
  FirstMoments m(k);
  std::vector<double> row(static_cast<size_t>(k) + 1);
  for (Eigen::Index t = first; t < end; ++t) {
    for (int i = 0; i < k; ++i) row[static_cast<size_t>(i)] = spec.X(t, i);
    row[static_cast<size_t>(k)] = spec.y(t);
    if (!IsUsable(row, spec.missingCode)) continue;
    for (const double v : row) m.finite = m.finite && std::isfinite(v);
    if (!m.finite) break;
    for (int i = 0; i < k; ++i)
      if (row[static_cast<size_t>(i)] == 1) ++m.ones[static_cast<size_t>(i)];
    m.sums.Add(row.data());
    m.sumY += spec.y(t);
    used[static_cast<size_t>(t)] = 1;
    ++m.n;
  }
  return m;
}

FirstMoments SumFirstMoments(const LeastSquaresSpecification& spec, LeastSquaresResult& r) {
  const int k = r.k;
  const Eigen::Index rows = spec.X.rows();
  r.used.assign(static_cast<size_t>(rows), 0);
  const int chunks = ChunkCount(rows);
  std::vector<FirstMoments> parts(static_cast<size_t>(chunks), FirstMoments(k));
  RunChunks(chunks, [&](int c) {
    parts[static_cast<size_t>(c)] = SumChunkFirstMoments(spec, k, ChunkFirstRow(c), ChunkEndRow(c, rows), r.used);
  });
  FirstMoments m = std::move(parts[0]);
  int c = 1;
  for (; c < chunks && m.finite; ++c) {
    const FirstMoments& part = parts[static_cast<size_t>(c)];
    m.sums.Merge(part.sums);
    m.sumY += part.sumY;
    for (int i = 0; i < k; ++i) m.ones[static_cast<size_t>(i)] += part.ones[static_cast<size_t>(i)];
    m.finite = part.finite;
    m.n += part.n;
  }
  // Rows after the first that is not finite were never read.
  if (c < chunks) std::fill(r.used.begin() + ChunkFirstRow(c), r.used.end(), 0);
  r.n = m.n;
  return m;
}

// The regressor that is 1 at every used row, the last such one, is the
// intercept when it is the last regressor and "another ones regressor" when
// it is not; without one the constants form's choice stands.
void FlagIntercept(const std::vector<int>& ones, bool chosen, LeastSquaresResult& r) {
  int last = -1;
  for (int i = 0; i < r.k; ++i)
    if (ones[static_cast<size_t>(i)] == r.n) last = i;
  r.interceptFlag = chosen;
  if (last == r.k - 1) {
    r.interceptFlag = true;
  } else if (last >= 0) {
    r.onesRegressorFlag = true;
    r.interceptFlag = false;
  }
}

// The second read: residuals from the double-double estimates (so that the
// sums of squares hold the digits the estimates have), the Durbin-Watson
// numerator, and [u x, u]'[u x, u], which holds sum u^2 x x', sum u^2 x and
// the residual sum of squares. Chunks as in the first read.
struct ResidualMoments {
  explicit ResidualMoments(int k) : sums(k + 1) {}
  CrossProductSums sums;  // [u x, u]'[u x, u]
  DoubleDouble dwNumerator;
};

ResidualMoments SumResidualMoments(const LeastSquaresSpecification& spec, const std::vector<DoubleDouble>& b,
                                   LeastSquaresResult& r) {
  const int k = r.k;
  const Eigen::Index rows = spec.X.rows();
  r.residuals.resize(r.n);
  r.fitted.resize(r.n);
  const ExtendedDot fitOf(b);
  const int chunks = ChunkCount(rows);
  // Where each chunk's residuals begin among the used rows.
  std::vector<int> offset(static_cast<size_t>(chunks), 0);
  for (int c = 1; c < chunks; ++c)
    offset[static_cast<size_t>(c)] =
        offset[static_cast<size_t>(c) - 1] +
        static_cast<int>(std::count(r.used.begin() + ChunkFirstRow(c - 1), r.used.begin() + ChunkFirstRow(c), 1));
  std::vector<ResidualMoments> parts(static_cast<size_t>(chunks), ResidualMoments(k));
  RunChunks(chunks, [&](int chunk) {
    ResidualMoments& m = parts[static_cast<size_t>(chunk)];
    std::vector<double> row(static_cast<size_t>(k) + 1);
    int c = offset[static_cast<size_t>(chunk)];
    for (Eigen::Index t = ChunkFirstRow(chunk), end = ChunkEndRow(chunk, rows); t < end; ++t) {
      if (!r.used[static_cast<size_t>(t)]) continue;
      for (int i = 0; i < k; ++i) row[static_cast<size_t>(i)] = spec.X(t, i);
      const DoubleDouble fit = fitOf(row.data());
      const double u = (DoubleDouble(spec.y(t)) - fit).value();
      r.residuals(c) = u;
      r.fitted(c) = fit.value();
      ++c;
      for (int i = 0; i < k; ++i) row[static_cast<size_t>(i)] *= u;
      row[static_cast<size_t>(k)] = u;
      m.sums.Add(row.data());
    }
  });
  ResidualMoments m = std::move(parts[0]);
  for (int c = 1; c < chunks; ++c) m.sums.Merge(parts[static_cast<size_t>(c)].sums);
  if (spec.timeSeries)
    for (Eigen::Index c = 1; c < r.n; ++c) {
      const double d = r.residuals(c) - r.residuals(c - 1);
      m.dwNumerator += dd::TwoProduct(d, d);
    }
  return m;
}

// V, W and the residual tests from the residual moments and A = (X'X/n)^-1.
void ResidualStatistics(const LeastSquaresSpecification& spec, const DoubleDoubleMatrix& A, const ResidualMoments& m,
                        LeastSquaresResult& r) {
  const int k = r.k;
  const double n = r.n;
  const DoubleDouble rss = m.sums.Sum(k, k);
  r.rss = rss.value();
  r.V = (rss / DoubleDouble(n - k) * A).ToDouble();

  const double middleDivisor = spec.options.hc == HeteroskedasticityConsistent::HC1 ? n - k : n;
  DoubleDoubleMatrix M(k, k);
  for (int i = 0; i < k; ++i)
    for (int j = i; j < k; ++j) M(i, j) = M(j, i) = m.sums.Sum(i, j) / DoubleDouble(middleDivisor);
  r.W = (A * M * A).ToDouble();

  if (!(rss.hi > 0)) {
    // An exact fit: the statistics divide by RSS = 0 (and V = 0 fails).
    r.bp = r.dw = r.jb = kNaN;
    return;
  }
  // The Breusch-Pagan statistic as half the explained sum of squares of
  // n u^2/RSS on the regressors: with g = sum u^2 x / RSS that is
  // n (g' A g - 1) / 2, formed in double-double because g' A g is close to 1
  // when the statistic is small.
  std::vector<DoubleDouble> g(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) g[static_cast<size_t>(i)] = m.sums.Sum(i, k) / rss;
  DoubleDouble gAg;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) gAg += g[static_cast<size_t>(i)] * A(i, j) * g[static_cast<size_t>(j)];
  r.bp = (DoubleDouble(0.5 * n) * (gAg - DoubleDouble(1.0))).value();
  r.dw = spec.timeSeries ? (m.dwNumerator / rss).value() : 0.0;
  r.jb = JarqueBera(r.residuals);
}

}  // namespace

double LeastSquaresResult::ser() const { return std::sqrt(s2()); }
double LeastSquaresResult::standardError(int i) const { return classical().standardError(i); }
double LeastSquaresResult::hcStandardError(int i) const { return robust().standardError(i); }

LeastSquaresResult EstimateLeastSquares(const LeastSquaresSpecification& spec) {
  LeastSquaresResult r;
  const int k = static_cast<int>(spec.X.cols());
  r.k = k;
  if (k < 1 || spec.y.size() != spec.X.rows()) return Fail(r, LeastSquaresFailure::InvalidInput);
  if (!spec.regressorNames.empty() && static_cast<int>(spec.regressorNames.size()) != k)
    return Fail(r, LeastSquaresFailure::InvalidInput);

  const FirstMoments first = SumFirstMoments(spec, r);
  if (!first.finite) return Fail(r, LeastSquaresFailure::InvalidInput);
  if (r.n - k < 1) return Fail(r, LeastSquaresFailure::TooFewObservations);
  FlagIntercept(first.ones, spec.interceptChosen, r);

  const DoubleDouble n(static_cast<double>(r.n));
  DoubleDoubleMatrix moments(k, k);                      // X'X/n
  std::vector<DoubleDouble> xy(static_cast<size_t>(k));  // X'y/n
  for (int i = 0; i < k; ++i) {
    for (int j = i; j < k; ++j) moments(i, j) = moments(j, i) = first.sums.Sum(i, j) / n;
    xy[static_cast<size_t>(i)] = first.sums.Sum(i, k) / n;
  }
  r.tss = (first.sums.Sum(k, k) - first.sumY * first.sumY / n).value();
  r.uncentredTss = first.sums.Sum(k, k).value();
  for (int i = 0; i < k; ++i)
    for (int j = i; j < k; ++j)
      if (!std::isfinite(moments(i, j).hi)) return Fail(r, LeastSquaresFailure::RegressorSumsOverflow);

  // The program's checks, in its order: the eigenvalue, the elimination,
  // the diagonal of the inverse.
  const MomentInverse inverse = InvertMomentMatrix(moments, kRegressionInversion);
  r.smallestEigenvalue = RoundTo15Decimals(SmallestEigenvalue(moments, inverse));
  if (!(r.smallestEigenvalue > 0)) return Fail(r, LeastSquaresFailure::NonPositiveEigenvalue);
  if (inverse.singular()) return Fail(r, LeastSquaresFailure::SingularMatrix);
  const DoubleDoubleMatrix& A = inverse.inverse;
  for (int i = 0; i < k; ++i)
    if (!(A(i, i).hi > 0)) return Fail(r, LeastSquaresFailure::NonPositiveInverseDiagonal);

  std::vector<DoubleDouble> b(static_cast<size_t>(k));
  r.b.resize(k);
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) b[static_cast<size_t>(i)] += A(i, j) * xy[static_cast<size_t>(j)];
    r.b(i) = b[static_cast<size_t>(i)].value();
  }
  r.xtxInverse = (DoubleDouble(1.0) / n * A).ToDouble();

  // Where X'X is finite, a sum beyond the doubles is one of Y's: X'y (and
  // with it an estimate) or the sums of squares of Y and the residuals.
  if (!r.b.allFinite() || !std::isfinite(r.uncentredTss)) return Fail(r, LeastSquaresFailure::ResponseSumsOverflow);
  ResidualStatistics(spec, A, SumResidualMoments(spec, b, r), r);
  if (!std::isfinite(r.rss) || !r.V.allFinite() || !r.W.allFinite())
    return Fail(r, LeastSquaresFailure::ResponseSumsOverflow);
  for (int i = 0; i < k; ++i)
    if (!(r.V(i, i) > 0) || !(r.W(i, i) > 0)) return Fail(r, LeastSquaresFailure::NonPositiveVariance);
  r.failure = LeastSquaresFailure::None;
  r.status = NumericStatus::Success;
  return r;
}

double InformationCriterion(InformationCriterionKind kind, double n, double k, double rss) {
  const double c = std::log(rss / n);
  switch (kind) {
    case InformationCriterionKind::Akaike:
      return c + 2 * k / n;
    case InformationCriterionKind::HannanQuinn:
      return c + 2 * k * std::log(std::log(n)) / n;
    case InformationCriterionKind::Schwarz:
      return c + k * std::log(n) / n;
  }
  return kNaN;
}

}  // namespace tav
