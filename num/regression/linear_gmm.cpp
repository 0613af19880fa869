/*
 * Estimates a system of linear equations with shared parameters by the generalized method of
 * moments. The averaged moments s and D are linear in the data, so the estimates come in closed
 * form from one inversion and no search is made. A round of estimation runs from b to residuals,
 * to their covariance Sigma, to the weighting matrix W, and back to a new b with its variance;
 * EstimateLinearGmm makes two such rounds from a given start. The functions share no state: each
 * takes the system afresh and passes over the observations itself, and a result's matrices are to
 * be read only after its status.
 */
#include "num/regression/linear_gmm.h"

#include <cmath>

#include "num/core/double_double_matrix.h"
#include "num/linalg/matrix_inversion.h"
#include "num/regression/moment_inversion.h"

namespace tav {
namespace {

// The averaged moments s (M) and D (M x p) of one pass over the observations.
struct SampleMoments {
  // Equations follow one another and, within each, its instruments in listed order.
  // ComputeWeightingMatrix stacks its vector z the same way, and W fits s and D only while the two
  // orders agree.
  Eigen::VectorXd s;
  Eigen::MatrixXd D;
};

// The regressors of the parameters in equation i at observation t: row t of
// X times A(i), so a parameter on two regressors of one equation takes their
// sum and one absent from the equation takes 0.
Eigen::RowVectorXd ParameterRegressors(const LinearGmmSystem& sys, int t, int i) {
  return sys.X.row(t) * sys.parameterMap[static_cast<size_t>(i)].cast<double>();
}

// Instrument numbers count the columns of X from 1, hence the - 1. The range is not checked here;
// IsValidSystem has to have passed first.
double Instrument(const LinearGmmSystem& sys, int t, int i, int j) {
  return sys.X(t, sys.instruments[static_cast<size_t>(i)][static_cast<size_t>(j)] - 1);
}

SampleMoments Moments(const LinearGmmSystem& sys) {
  const int M = MomentConditionCount(sys), p = sys.p(), n = sys.n();
  SampleMoments mom{Eigen::VectorXd::Zero(M), Eigen::MatrixXd::Zero(M, p)};
  for (int t = 0; t < n; ++t) {
    // The row index a runs on across equations: with 2 and 3 instruments, the first equation fills
    // rows 0 and 1, the second rows 2 to 4.
    int a = 0;
    for (int i = 0; i < sys.m(); ++i) {
      const Eigen::RowVectorXd x = ParameterRegressors(sys, t, i);
      for (size_t j = 0; j < sys.instruments[static_cast<size_t>(i)].size(); ++j, ++a) {
        const double z = Instrument(sys, t, i, static_cast<int>(j));
        mom.s(a) += z * sys.Y(t, i);
        mom.D.row(a) += z * x;
      }
    }
  }
  mom.s /= n;
  mom.D /= n;
  return mom;
}

// Takes the result as filled so far and keeps its contents; step stays 0 for a failure that
// belongs to neither round.
LinearGmmResult Fail(LinearGmmResult r, LinearGmmFailure failure, int step = 0) {
  r.failure = failure;
  r.failedStep = step;
  r.status = failure == LinearGmmFailure::InvalidInput ? NumericStatus::InvalidInput : NumericStatus::NumericalIssue;
  return r;
}

}  // namespace

// Sizes are checked before elements, since the later functions index by them unchecked. Fewer
// moment conditions than parameters pass here; D'D then has rank below p, which is left to the
// inversion to detect.
bool IsValidSystem(const LinearGmmSystem& sys) {
  const int m = sys.m(), k = sys.k(), p = sys.p();
  if (sys.n() < 1 || m < 1 || k < 1 || p < 1 || sys.X.rows() != sys.n()) return false;
  if (static_cast<int>(sys.parameterMap.size()) != m || static_cast<int>(sys.instruments.size()) != m) return false;
  for (const Eigen::MatrixXi& a : sys.parameterMap) {
    if (a.rows() != k || a.cols() != p) return false;
    if ((a.array() < 0).any() || (a.array() > 1).any()) return false;
  }
  for (const std::vector<int>& z : sys.instruments) {
    if (z.empty()) return false;
    for (int j : z)
      if (j < 1 || j > k) return false;
  }
  return sys.Y.allFinite() && sys.X.allFinite();
}

int MomentConditionCount(const LinearGmmSystem& sys) {
  int M = 0;
  for (const std::vector<int>& z : sys.instruments) M += static_cast<int>(z.size());
  return M;
}

bool ParametersCommonToAllEquations(const LinearGmmSystem& sys) {
  for (const Eigen::MatrixXi& a : sys.parameterMap) {
    // Each parameter once in the equation, and no coefficient with two.
    if ((a.colwise().sum().array() != 1).any()) return false;
    // A row sum of 0 passes: a regressor may go without a parameter in an equation.
    if ((a.rowwise().sum().array() > 1).any()) return false;
  }
  return true;
}

// Weights all moment conditions equally: b = (D'D)^-1 D's, which needs no earlier estimate. Only b
// is filled, not V.
LinearGmmEstimate EstimateFirstStep(const LinearGmmSystem& sys) {
  LinearGmmEstimate e;
  if (!IsValidSystem(sys)) return e;
  const SampleMoments mom = Moments(sys);
  // D'D squares the condition of D: regressors as correlated as income and
  // a price in a small sample (D with condition 4e6) give D'D a condition
  // of 2e13, which the elimination's relative tolerance of 1e-10 would call
  // singular although the instruments identify every parameter. So D'D and
  // D's are formed exactly from D in double-double and inverted as the
  // regression moments are (scaled to a unit diagonal, tolerance 1e-20):
  // exactly dependent columns of D still leave pivots near 1e-32.
  const DoubleDoubleMatrix D = DoubleDoubleMatrix::FromDouble(mom.D);
  const DoubleDoubleMatrix s = DoubleDoubleMatrix::FromDouble(Eigen::MatrixXd(mom.s));
  const MomentInverse inv = InvertMomentMatrix(TransposeTimes(D, D), kRegressionInversion);
  if (inv.singular()) {
    e.status = NumericStatus::NumericalIssue;
    return e;
  }
  e.b = (inv.inverse * TransposeTimes(D, s)).ToDouble().col(0);
  e.status = NumericStatus::Success;
  return e;
}

// The restricted forms put the average variance on the whole diagonal. First differences of
// uncorrelated errors with variance v have variance 2v and covariance -v with their neighbours,
// hence -s2 / 2 beside it. Diagonal 2, 4, 6 gives s2 = 4, with -2 next to the diagonal and 0
// beyond.
Eigen::MatrixXd RestrictResidualCovariance(const Eigen::MatrixXd& sigma, PanelOption panel) {
  if (panel == PanelOption::Unrestricted) return sigma;
  const Eigen::Index m = sigma.rows();
  const double s2 = sigma.trace() / static_cast<double>(m);
  Eigen::MatrixXd r = Eigen::MatrixXd::Zero(m, m);
  for (Eigen::Index i = 0; i < m; ++i) {
    r(i, i) = s2;
    if (panel == PanelOption::FirstDifferences && i + 1 < m) r(i, i + 1) = r(i + 1, i) = -s2 / 2;
  }
  return r;
}

ResidualCovariance ComputeResidualCovariance(const LinearGmmSystem& sys, const Eigen::VectorXd& b, PanelOption panel) {
  ResidualCovariance c;
  if (!IsValidSystem(sys) || b.size() != sys.p()) return c;
  const int n = sys.n(), m = sys.m();
  Eigen::MatrixXd U(n, m);
  for (int t = 0; t < n; ++t)
    for (int i = 0; i < m; ++i) U(t, i) = sys.Y(t, i) - ParameterRegressors(sys, t, i).dot(b);
  const Eigen::RowVectorXd mean = sys.Y.colwise().sum() / n;
  const Eigen::MatrixXd centred = sys.Y.rowwise() - mean;
  c.n = n;
  c.rss = U.colwise().squaredNorm().transpose();
  c.tss = centred.colwise().squaredNorm().transpose();
  c.VY = centred.transpose() * centred / n;
  // Residuals are not centred and the divisor is n, without a degrees-of-freedom correction. Only
  // Sigma is restricted; rss stays each equation's own.
  c.Sigma = RestrictResidualCovariance(U.transpose() * U / n, panel);
  c.status = NumericStatus::Success;
  return c;
}

// S is the average over t of sigma(i, i2) z_i z_i2', block by block, and W is its inverse. An
// instrument listed twice in one equation gives S two equal rows and so makes it singular.
WeightingMatrix ComputeWeightingMatrix(const LinearGmmSystem& sys, const Eigen::MatrixXd& sigma) {
  WeightingMatrix w;
  if (!IsValidSystem(sys) || sigma.rows() != sys.m() || sigma.cols() != sys.m()) return w;
  const int M = MomentConditionCount(sys), n = sys.n(), m = sys.m();
  // Where each equation's block begins, with M at the end: 2 and 3 instruments give 0, 2, 5.
  std::vector<int> offset(static_cast<size_t>(m) + 1, 0);
  for (int i = 0; i < m; ++i)
    offset[static_cast<size_t>(i) + 1] =
        offset[static_cast<size_t>(i)] + static_cast<int>(sys.instruments[static_cast<size_t>(i)].size());
  w.S = Eigen::MatrixXd::Zero(M, M);
  Eigen::VectorXd z(M);
  for (int t = 0; t < n; ++t) {
    for (int i = 0, a = 0; i < m; ++i)
      for (size_t j = 0; j < sys.instruments[static_cast<size_t>(i)].size(); ++j, ++a)
        z(a) = Instrument(sys, t, i, static_cast<int>(j));
    for (int i = 0; i < m; ++i)
      for (int i2 = 0; i2 < m; ++i2) {
        const int a0 = offset[static_cast<size_t>(i)], qa = offset[static_cast<size_t>(i) + 1] - a0;
        const int b0 = offset[static_cast<size_t>(i2)], qb = offset[static_cast<size_t>(i2) + 1] - b0;
        w.S.block(a0, b0, qa, qb) += sigma(i, i2) * z.segment(a0, qa) * z.segment(b0, qb).transpose();
      }
  }
  w.S /= n;
  const MatrixInversionResult inv = InvertMatrix(w.S);
  if (inv.singular != 0) {
    w.status = NumericStatus::NumericalIssue;
    return w;
  }
  w.W = inv.inverse;
  w.status = NumericStatus::Success;
  return w;
}

// b = (D'WD)^-1 D'Ws. The inverse serves as V, the variance matrix of sqrt(n)(b - beta), only when
// W is the inverse of the moments' covariance matrix, as ComputeWeightingMatrix forms it.
LinearGmmEstimate EstimateWeightedGmm(const LinearGmmSystem& sys, const Eigen::MatrixXd& W) {
  LinearGmmEstimate e;
  const int M = MomentConditionCount(sys);
  if (!IsValidSystem(sys) || W.rows() != M || W.cols() != M || !W.allFinite()) return e;
  const SampleMoments mom = Moments(sys);
  const Eigen::MatrixXd DW = mom.D.transpose() * W;
  const MatrixInversionResult inv = InvertMatrix(DW * mom.D);
  if (inv.singular != 0) {
    e.status = NumericStatus::NumericalIssue;
    return e;
  }
  e.V = inv.inverse;
  e.b = e.V * (DW * mom.s);
  e.status = NumericStatus::Success;
  return e;
}

JTest ComputeJTest(const LinearGmmSystem& sys, const Eigen::VectorXd& b, const Eigen::MatrixXd& W) {
  JTest j;
  j.df = MomentConditionCount(sys) - sys.p();
  // With as many conditions as parameters there is no overidentifying restriction to test, and J
  // keeps its initial value.
  if (j.df == 0 || !IsValidSystem(sys) || b.size() != sys.p()) return j;
  const SampleMoments mom = Moments(sys);
  // The factor sqrt(n) enters the quadratic form twice, so J = n (s - Db)'W(s - Db).
  const Eigen::VectorXd g = (mom.s - mom.D * b) * std::sqrt(static_cast<double>(sys.n()));
  j.J = g.dot(W * g);
  return j;
}

// Under a panel restriction Sigma(i, i) is the variance common to all equations, so the ratio sets
// that average against equation i's own VY.
double LinearGmmResult::pseudoR2(int i) const { return 1 - residuals.Sigma(i, i) / residuals.VY(i, i); }

LinearGmmResult EstimateLinearGmm(const LinearGmmSystem& sys, const Eigen::VectorXd& start, PanelOption panel) {
  LinearGmmResult r;
  if (!IsValidSystem(sys)) return Fail(r, LinearGmmFailure::InvalidInput);
  r.n = sys.n();
  r.m = sys.m();
  r.p = sys.p();
  r.M = MomentConditionCount(sys);
  if (start.size() != r.p || !start.allFinite()) return Fail(r, LinearGmmFailure::InvalidInput);
  r.b = start;
  // Each round weights with the residuals of the b before it. When round 2 fails, b, V and W of
  // round 1 remain in the result.
  for (int step = 1; step <= 2; ++step) {
    const ResidualCovariance c = ComputeResidualCovariance(sys, r.b, panel);
    WeightingMatrix w = ComputeWeightingMatrix(sys, c.Sigma);
    if (w.status != NumericStatus::Success) return Fail(r, LinearGmmFailure::SingularWeighting, step);
    const LinearGmmEstimate e = EstimateWeightedGmm(sys, w.W);
    if (e.status != NumericStatus::Success) return Fail(r, LinearGmmFailure::SingularVariance, step);
    r.b = e.b;
    r.V = e.V;
    r.W = std::move(w.W);
  }
  // The residuals are those of the final b, while W and V still rest on the b of round 1; the J
  // test uses that same W.
  r.residuals = ComputeResidualCovariance(sys, r.b, panel);
  r.j = ComputeJTest(sys, r.b, r.W);
  // Negating the comparison makes a NaN variance fail too.
  if (!(r.V.diagonal().array() > 0).all()) return Fail(r, LinearGmmFailure::NonPositiveVariance);
  r.failure = LinearGmmFailure::None;
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav
