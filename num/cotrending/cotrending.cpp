/*
 * Estimates how many linear combinations of a few series carry no nonlinear trend, and tests given
 * combinations. AnalyseCotrending cleans the series of mean or line, forms M1 from cumulative sums
 * and M2 from moving sums, and turns their generalized eigenvalues into one statistic for each r.
 * Its M1 and M2 feed TestCotrendingRestriction, its standardized vectors of M1 feed
 * RelateNonlinearTrends, and its x feeds the plot curves. Every result struct starts as invalid
 * input and is marked a success just before the final return, so the status must be read first.
 */
#include "num/cotrending/cotrending.h"

#include <cmath>

#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"

namespace tav {
namespace {

// Critical values of the rank test by r: detrended 10%, 5%, demeaned 10%, 5%.
constexpr double kCotrendingTable[kMaxCotrendingSeries][4] = {
    {0.119616, 0.150988, 0.351825, 0.465774}, {0.169183, 0.202643, 0.535614, 0.674204},
    {0.214069, 0.252211, 0.703661, 0.860375}, {0.251317, 0.294746, 0.861819, 1.03454},
    {0.28287, 0.330943, 1.01416, 1.21948},
};

// The Jacobi routine gives the largest eigenvalue first; the co-trending
// analysis reads them from the smallest.
void Ascending(Eigen::VectorXd& d, Eigen::MatrixXd& V) {
  d.reverseInPlace();
  // Reversing each row reverses the order of the columns, so column j still belongs to d(j); the
  // two must be turned together.
  V.rowwise().reverseInPlace();
}

// H'MH with the products summed in a fixed order.
Eigen::MatrixXd Sandwich(const Eigen::MatrixXd& H, const Eigen::MatrixXd& M) {
  // H is k x s, so the result is s x s. With M the identity it is H'H, which the restriction test
  // uses to check the rank of H.
  const Eigen::Index k = H.rows(), s = H.cols();
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(s, s);
  for (Eigen::Index i = 0; i < s; ++i)
    for (Eigen::Index j = 0; j < s; ++j)
      for (Eigen::Index l = 0; l < k; ++l)
        for (Eigen::Index q = 0; q < k; ++q) P(i, j) += M(l, q) * H(l, i) * H(q, j);
  return P;
}

}  // namespace

CotrendingCriticalValues CotrendingCriticalValuesOf(int r, bool detrended) {
  // Zeros mean no critical value exists: CotrendingRejects would reject every statistic from 0 up
  // against them, so callers must keep r in the table.
  if (r < 1 || r > kMaxCotrendingSeries) return {};
  const double* row = kCotrendingTable[r - 1];
  return detrended ? CotrendingCriticalValues{row[0], row[1]} : CotrendingCriticalValues{row[2], row[3]};
}

bool CotrendingRejects(double statistic, double critical) { return statistic >= critical; }

int CotrendingWindow(int n, double alpha) {
  if (n < 1) return 0;
  // For n = 150 and alpha = 0.5 the power is 12.25 and the window 12.
  return static_cast<int>(std::trunc(std::pow(static_cast<double>(n), alpha)));
}

bool CotrendingSampleLargeEnough(int n, int k, double alpha) {
  const int m = CotrendingWindow(n, alpha);
  return n - k > m && m > 1;
}

Eigen::MatrixXd StandardizedColumns(const Eigen::MatrixXd& V) {
  Eigen::MatrixXd out = V;
  for (Eigen::Index j = 0; j < V.cols(); ++j) {
    // The strict comparison keeps the first of equal sizes. A column (0.5, -0.8) has pivot -0.8
    // and becomes (-0.625, 1); an all-zero column has pivot 0 and stays as copied.
    Eigen::Index at = 0;
    for (Eigen::Index i = 1; i < V.rows(); ++i)
      if (std::fabs(V(i, j)) > std::fabs(V(at, j))) at = i;
    const double pivot = V(at, j);
    if (pivot != 0)
      for (Eigen::Index i = 0; i < V.rows(); ++i) out(i, j) = V(i, j) / pivot;
  }
  return out;
}

CotrendingAnalysis AnalyseCotrending(const CotrendingInputs& inputs) {
  CotrendingAnalysis a;
  const Eigen::MatrixXd& z = inputs.z;
  a.n = static_cast<int>(z.rows());
  a.k = static_cast<int>(z.cols());
  a.alpha = inputs.alpha;
  a.detrended = inputs.detrend;
  // The defaults already say InvalidInput and TooFewSeries, so nothing need be set here. The upper
  // limit on k also keeps r within the table in the loop at the end.
  if (a.k < 2 || a.k > kMaxCotrendingSeries || !z.allFinite()) return a;
  a.m = CotrendingWindow(a.n, a.alpha);
  if (!CotrendingSampleLargeEnough(a.n, a.k, a.alpha)) {
    a.failure = CotrendingFailure::SampleTooSmall;
    return a;
  }
  const int n = a.n, k = a.k, m = a.m;
  const double dn = n, dm = m;

  // Compared on the raw values, exactly: after demeaning, a constant series could leave rounding
  // residue instead of clean zeros.
  for (int j = 0; j < k; ++j)
    if ((z.col(j).array() == z(0, j)).all()) {
      a.failure = CotrendingFailure::ConstantSeries;
      a.failedSeries = j;
      return a;
    }

  a.x.resize(n, k);
  for (int j = 0; j < k; ++j) {
    double mean = 0;
    for (int t = 0; t < n; ++t) mean += z(t, j) / dn;
    for (int t = 0; t < n; ++t) a.x(t, j) = z(t, j) - mean;
  }
  if (a.detrended) {
    // c is the mean of t = 1..n, so t - c sums to zero and removing the line leaves the column
    // mean at zero. For n = 5, c = 3 and S = (4 + 1 + 0 + 1 + 4) / 5 = 2.
    const double c = (dn + 1) * 0.5;
    double S = 0;
    for (int t = 1; t <= n; ++t) S += (t - c) * (t - c) / dn;
    for (int j = 0; j < k; ++j) {
      double sxt = 0;
      for (int t = 1; t <= n; ++t) sxt += a.x(t - 1, j) * (t - c) / dn;
      const double b = sxt / S;
      // The size before the line is removed makes the test below relative, so it does not depend
      // on the units of the series.
      const double before = a.x.col(j).cwiseAbs().maxCoeff();
      for (int t = 1; t <= n; ++t) a.x(t - 1, j) -= b * (t - c);
      // What is left of a straight line is rounding alone.
      if (a.x.col(j).cwiseAbs().maxCoeff() <= 1e-12 * before) {
        a.failure = CotrendingFailure::TrendOnly;
        a.failedSeries = j;
        return a;
      }
    }
  }

  a.M1 = Eigen::MatrixXd::Zero(k, k);
  a.M2 = Eigen::MatrixXd::Zero(k, k);
  for (int i = 0; i < k; ++i)
    for (int j = i; j < k; ++j) {
      // Fi and Fj are running sums up to t, Wi and Wj sums over the last m values; they restart
      // for each pair of series.
      double Fi = 0, Fj = 0, Wi = 0, Wj = 0;
      for (int t = 1; t <= n; ++t) {
        Fi += a.x(t - 1, i);
        Fj += a.x(t - 1, j);
        a.M1(i, j) += (Fj / dn) * (Fi / dn) / dn;
        // At t = m the running sum is itself the first full window. After that one value enters
        // and one leaves: with m = 3, t = 4 adds row 3 and drops row 0.
        if (t == m) {
          Wi = Fi;
          Wj = Fj;
        } else if (t > m) {
          Wi = a.x(t - 1, i) + Wi - a.x(t - m - 1, i);
          Wj = a.x(t - 1, j) + Wj - a.x(t - m - 1, j);
        }
        // The n - m + 1 full windows are summed, but the divisor is n, as for M1.
        if (t >= m) a.M2(i, j) += (Wj / dm) * (Wi / dm) / dn;
      }
      // Copying the upper triangle makes both matrices exactly symmetric for the eigenvalue
      // routine.
      a.M1(j, i) = a.M1(i, j);
      a.M2(j, i) = a.M2(i, j);
    }

  SymmetricEigenResult e1 = SymmetricEigen(a.M1);
  SymmetricEigenResult e2 = SymmetricEigen(a.M2);
  if (e1.status != NumericStatus::Success || e2.status != NumericStatus::Success) {
    a.status = NumericStatus::NoConvergence;
    a.failure = CotrendingFailure::NoConvergence;
    return a;
  }
  // Must come before the results are stored: the check of M2 below takes element 0 as the smallest
  // eigenvalue, and NonlinearTrendCurves takes the last columns as the common trends.
  Ascending(e1.d, e1.V);
  Ascending(e2.d, e2.V);
  a.eigenM1 = e1.d;
  a.vectorsM1 = e1.V;
  a.eigenM2 = e2.d;
  a.vectorsM2 = e2.V;
  a.standardizedM1 = StandardizedColumns(a.vectorsM1);
  a.standardizedM2 = StandardizedColumns(a.vectorsM2);
  // M2 must be positive definite for the generalized problem; relative to
  // its largest eigenvalue, since the scale of the data is free.
  if (!(a.eigenM2(0) > 1e-12 * a.eigenM2(k - 1))) {
    // The eigenvalues and vectors of M1 and M2 remain in the result; lambda and the statistics are
    // still empty.
    a.status = NumericStatus::NumericalIssue;
    a.failure = CotrendingFailure::SingularM2;
    return a;
  }
  GeneralizedEigenResult g = GeneralizedEigen(a.M1, a.M2);
  // The routine's InvalidInput is reported as a singular M2, since the two matrices are square and
  // of one size by construction.
  if (g.status == NumericStatus::InvalidInput) {
    a.status = NumericStatus::NumericalIssue;
    a.failure = CotrendingFailure::SingularM2;
    return a;
  }
  if (g.status != NumericStatus::Success) {
    a.status = NumericStatus::NoConvergence;
    a.failure = CotrendingFailure::NoConvergence;
    return a;
  }
  Ascending(g.lambda, g.V);
  a.lambda = g.lambda;
  a.generalizedVectors = g.V;

  const double scale = std::pow(dn, 1 - a.alpha);
  a.statistic.resize(k);
  // With n = 400, alpha = 0.5 and a smallest lambda of 0.02, T(1) is 0.02 * 20 = 0.4. For demeaned
  // series that rejects r = 1 at 10% (0.351825) but not at 5% (0.465774).
  for (int r = 1; r <= k; ++r) {
    // The statistic is taken from the eigenvalue in single precision, as the
    // table was made.
    const double T = static_cast<double>(static_cast<float>(a.lambda(r - 1))) * scale;
    a.statistic(r - 1) = T;
    const CotrendingCriticalValues c = CotrendingCriticalValuesOf(r, a.detrended);
    a.critical.push_back(c);
    a.reject10.push_back(CotrendingRejects(T, c.c10));
    a.reject5.push_back(CotrendingRejects(T, c.c5));
    // The loop does not stop at a rejection, so a later accepted r overwrites an earlier one and
    // the largest remains.
    if (!a.reject10.back()) a.r10 = r;
    if (!a.reject5.back()) a.r5 = r;
  }
  a.status = NumericStatus::Success;
  a.failure = CotrendingFailure::None;
  return a;
}

RestrictionTest TestCotrendingRestriction(const Eigen::MatrixXd& H, const Eigen::MatrixXd& M1,
                                          const Eigen::MatrixXd& M2, int n, double alpha, bool detrended, int r) {
  RestrictionTest test;
  test.s = static_cast<int>(H.cols());
  if (H.rows() != M1.rows() || test.s < 1 || test.s > r || !H.allFinite()) return test;
  const Eigen::MatrixXd I = Eigen::MatrixXd::Identity(H.rows(), H.rows());
  // The eigenvalues of H'H are the squared singular values of H. The bound on them is absolute: a
  // single column of length 1e-6 gives 1e-12 and is turned away.
  const SymmetricEigenResult hh = SymmetricEigen(Sandwich(H, I));
  if (hh.status != NumericStatus::Success) {
    test.status = NumericStatus::NoConvergence;
    test.failure = RestrictionFailure::NoConvergence;
    return test;
  }
  if ((hh.d.array() < 1e-10).any()) {
    test.status = NumericStatus::NumericalIssue;
    test.failure = RestrictionFailure::NotFullColumnRank;
    return test;
  }
  // Restricting both matrices to the columns of H leaves an s x s problem. If H holds the first r
  // generalized eigenvectors, its largest eigenvalue is lambda(r) of the full problem.
  const GeneralizedEigenResult g = GeneralizedEigen(Sandwich(H, M1), Sandwich(H, M2));
  if (g.status != NumericStatus::Success) {
    test.status = g.status == NumericStatus::InvalidInput ? NumericStatus::NumericalIssue : g.status;
    test.failure =
        g.status == NumericStatus::InvalidInput ? RestrictionFailure::Singular : RestrictionFailure::NoConvergence;
    return test;
  }
  test.lambdaMax = g.lambda.maxCoeff();
  test.statistic = std::pow(static_cast<double>(n), 1 - alpha) * test.lambdaMax;
  // The table row is the number of columns of H, not r.
  test.critical = CotrendingCriticalValuesOf(test.s, detrended);
  test.reject10 = CotrendingRejects(test.statistic, test.critical.c10);
  test.reject5 = CotrendingRejects(test.statistic, test.critical.c5);
  test.status = NumericStatus::Success;
  test.failure = RestrictionFailure::None;
  return test;
}

TrendRelations RelateNonlinearTrends(const Eigen::MatrixXd& V, int r, const std::vector<bool>& basis) {
  TrendRelations rel;
  const int k = static_cast<int>(V.rows());
  if (r < 1 || r >= k || static_cast<int>(basis.size()) != k) return rel;
  // Two passes put the expressed series first and the basis after them: flags {false, true, false}
  // with r = 2 give the order {0, 2, 1}.
  for (int i = 0; i < k; ++i)
    if (!basis[static_cast<size_t>(i)]) rel.order.push_back(i);
  if (static_cast<int>(rel.order.size()) != r) {
    // Cleared so that a wrong number of flags does not leave a partial order behind.
    rel.order.clear();
    return rel;
  }
  for (int i = 0; i < k; ++i)
    if (basis[static_cast<size_t>(i)]) rel.order.push_back(i);
  const int s = k - r;
  Eigen::MatrixXd A(r, r), B(r, s);
  for (int i = 0; i < r; ++i) {
    // Co-trending vector i says that the trends weighted by column i of V sum to zero. The
    // expressed series stay on the left as A, the basis moves to the right with its sign changed,
    // and C = A^-1 B. A vector (1, -0.5) with the second series as basis gives C = 0.5.
    for (int j = 0; j < r; ++j) A(i, j) = V(rel.order[static_cast<size_t>(j)], i);
    for (int j = 0; j < s; ++j) B(i, j) = -V(rel.order[static_cast<size_t>(r) + static_cast<size_t>(j)], i);
  }
  const MatrixInversionResult inv = InvertMatrixN(A, r);
  if (inv.singular != 0) {
    rel.status = NumericStatus::NumericalIssue;
    return rel;
  }
  rel.C = Eigen::MatrixXd::Zero(r, s);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < s; ++j)
      for (int l = 0; l < r; ++l) rel.C(i, j) = rel.C(i, j) + inv.inverse(i, l) * B(l, j);
  rel.status = NumericStatus::Success;
  return rel;
}

namespace {

// Each column divided by its largest size; an all-zero column is left.
void ScaleColumnsToUnit(Eigen::MatrixXd& v) {
  for (Eigen::Index j = 0; j < v.cols(); ++j) {
    const double top = v.col(j).cwiseAbs().maxCoeff();
    if (top > 0) v.col(j) /= top;
  }
}

double SinglePrecision(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

Eigen::MatrixXd ScaledCumulativeTrends(const Eigen::MatrixXd& x) {
  const Eigen::Index n = x.rows(), k = x.cols();
  // The extra row 0 stays zero and stands for F(0).
  Eigen::MatrixXd F = Eigen::MatrixXd::Zero(n + 1, k);
  for (Eigen::Index i = 0; i < k; ++i) {
    double S = 0;
    for (Eigen::Index t = 0; t < n; ++t) {
      S += x(t, i);
      // Only the stored value is rounded; S stays in double, so the rounding does not build up
      // over t.
      F(t + 1, i) = SinglePrecision(S / static_cast<double>(n));
    }
  }
  ScaleColumnsToUnit(F);
  return F;
}

Eigen::MatrixXd MovingMeans(const Eigen::MatrixXd& x, int m) {
  const Eigen::Index n = x.rows(), k = x.cols();
  // The empty matrix has no columns, so ScaledMovingMeans passes it on without looking for a
  // maximum.
  if (m < 1 || m > n) return {};
  Eigen::MatrixXd D(n - m + 1, k);
  for (Eigen::Index i = 0; i < k; ++i) {
    double S = 0;
    for (Eigen::Index t = 0; t < m; ++t) S += x(t, i);
    D(0, i) = S / m;
    for (Eigen::Index t = m; t < n; ++t) {
      // The sum slides by one value a step; row t - m + 1 holds the window ending at row t of x.
      S = S + x(t, i) - x(t - m, i);
      D(t - m + 1, i) = S / m;
    }
  }
  return D;
}

Eigen::MatrixXd ScaledMovingMeans(const Eigen::MatrixXd& x, int m) {
  Eigen::MatrixXd D = MovingMeans(x, m).unaryExpr([](double v) { return SinglePrecision(v); });
  ScaleColumnsToUnit(D);
  return D;
}

Eigen::MatrixXd NonlinearTrendCurves(const Eigen::MatrixXd& x, int m, const Eigen::MatrixXd& vectorsM2, int r, int s) {
  const Eigen::MatrixXd G = MovingMeans(x, m);
  const Eigen::Index k = x.cols();
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(k, k);
  // P projects onto columns r..k-1, which holds only for orthonormal vectors, not the standardized
  // ones. With r = 0 it is the identity up to rounding and the two curves coincide.
  for (Eigen::Index j = r; j < k; ++j) P += vectorsM2.col(j) * vectorsM2.col(j).transpose();
  Eigen::MatrixXd curves(G.rows(), 2);
  for (Eigen::Index t = 0; t < G.rows(); ++t) {
    double h = 0;
    for (Eigen::Index l = 0; l < k; ++l) h += P(s, l) * G(t, l);
    curves(t, 0) = SinglePrecision(G(t, s));
    curves(t, 1) = SinglePrecision(h);
  }
  return curves;
}

Eigen::MatrixXd RelationCurves(const Eigen::MatrixXd& x, const TrendRelations& relations, int j) {
  const Eigen::Index n = x.rows();
  // The rows of C give the number of expressed series, so order[r + i] is basis series i. j must
  // be below r, and the relations a success.
  const auto r = static_cast<Eigen::Index>(relations.C.rows());
  Eigen::MatrixXd curves(n, 2);
  for (Eigen::Index t = 0; t < n; ++t) {
    curves(t, 0) = x(t, relations.order[static_cast<size_t>(j)]);
    double sum = 0;
    for (Eigen::Index i = 0; i < relations.C.cols(); ++i)
      sum += relations.C(j, i) * x(t, relations.order[static_cast<size_t>(r + i)]);
    curves(t, 1) = sum;
  }
  return curves;
}

}  // namespace tav
