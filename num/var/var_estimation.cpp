/*
 * Estimates a vector autoregression whose equations may have different regressors. BuildVarSystem
 * turns the series, lag pattern and deterministic terms into one regressor matrix per equation,
 * and the coefficients of the equations are stacked in that order in b and V. EstimateVarOls gives
 * a first estimate with its factor L of the error variance; EstimateVarSurStep takes such a factor
 * and returns a new estimate with a new L, so it can be repeated until FactorChange is small. The
 * final residuals and L then serve the likelihood and the variance of the elements of L. The order
 * criteria are computed separately, from a system without a pattern.
 */
#include "num/var/var_estimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include <Eigen/Cholesky>

#include "num/core/double_double_matrix.h"
#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"

namespace tav {

int VarSystem::coefficientCount() const {
  int k = 0;
  for (const Eigen::MatrixXd& x : X) k += static_cast<int>(x.cols());
  return k;
}

std::vector<int> VarSystem::regressorCounts() const {
  std::vector<int> counts;
  counts.reserve(X.size());
  for (const Eigen::MatrixXd& x : X) counts.push_back(static_cast<int>(x.cols()));
  return counts;
}

VarSystemResult BuildVarSystem(const VarSpecification& spec) {
  VarSystemResult result;
  const int m = static_cast<int>(spec.series.cols());
  const int p = spec.order;
  const int n = static_cast<int>(spec.series.rows()) - p;
  // A malformed specification returns here with the result's initial status; Success is set at the
  // very end. The deterministic matrix must already be cut to the n = T - p observations used.
  if (m < 1 || p < 1 || n < 1 || spec.deterministic.rows() != n) return result;
  const bool patterned = spec.pattern.size() > 0;
  if (patterned) {
    if (spec.pattern.rows() != m || spec.pattern.cols() != m) return result;
    if (((spec.pattern.array() != 0) && (spec.pattern.array() != 1)).any()) return result;
  }
  const int q = static_cast<int>(spec.deterministic.cols());
  result.system.Y = spec.series.bottomRows(n);
  result.system.X.reserve(m);
  for (int i = 0; i < m; ++i) {
    // Row i of the pattern selects the series whose lags enter equation i. A row of zeros without
    // deterministic terms gives a matrix with no columns, which the estimators must cope with.
    std::vector<int> allowed;
    for (int j = 0; j < m; ++j)
      if (!patterned || spec.pattern(i, j) == 1) allowed.push_back(j);
    const int k = p * static_cast<int>(allowed.size()) + q;
    Eigen::MatrixXd x(n, k);
    int column = 0;
    // Columns run by lag first, then by series, with the deterministic terms last. Row 0 is the
    // observation at index p: with p = 2, lag 1 starts at index 1 and lag 2 at index 0.
    for (int lag = 1; lag <= p; ++lag)
      for (const int j : allowed) x.col(column++) = spec.series.col(j).segment(p - lag, n);
    x.rightCols(q) = spec.deterministic;
    result.system.X.push_back(std::move(x));
  }
  result.status = NumericStatus::Success;
  return result;
}

namespace {

// Sigma, RSS and TSS from the residuals; the factor when Sigma has one.
void FinishEstimate(const VarSystem& system, VarEstimate& e) {
  // The divisor is n, without a correction for degrees of freedom; VarLogLikelihood relies on
  // this. When Sigma has no factor, the estimate still holds b, V, the residuals and the sums of
  // squares, but its status reports the failure.
  const double n = system.observations();
  e.sigma = e.residuals.transpose() * e.residuals / n;
  e.rss = e.residuals.colwise().squaredNorm().transpose();
  const Eigen::RowVectorXd mean = system.Y.colwise().mean();
  e.tss = (system.Y.rowwise() - mean).colwise().squaredNorm().transpose();
  const LLDecompositionResult factor = LLDecomposition(e.sigma);
  if (factor.status != NumericStatus::Success || !factor.L.allFinite()) {
    e.status = NumericStatus::NumericalIssue;
    e.failure = VarEstimateFailure::SingularErrorVariance;
    return;
  }
  e.L = factor.L.triangularView<Eigen::Lower>();
  e.status = NumericStatus::Success;
}

bool Valid(const VarSystem& system) {
  const int m = system.equations();
  if (m < 1 || system.Y.cols() != m || system.observations() < 1) return false;
  return std::all_of(system.X.begin(), system.X.end(),
                     [&](const Eigen::MatrixXd& x) { return x.rows() == system.observations(); });
}

// The inverse of the weighted moment matrix of a SUR round, which is
// symmetric and positive definite unless the regressors are dependent. It
// has as many rows as the system has coefficients (some two hundred for five
// series and eight lags), too many for the decimal elimination at every
// round, so it is inverted through its Cholesky factor, scaled to a unit
// diagonal: a pivot below 1e-10 there (1 - R^2 of a coefficient's regressor
// on the ones before it, weighted) refuses the matrix as the elimination's
// relative test does. One step of refinement with the residual I - G X
// formed in double-double brings the inverse to the accuracy of G itself.
std::optional<Eigen::MatrixXd> InvertMomentMatrix(const Eigen::MatrixXd& G) {
  const Eigen::Index K = G.rows();
  // Positive diagonal elements are needed for the square roots of the scaling.
  if (!G.allFinite() || (G.diagonal().array() <= 0.0).any()) return std::nullopt;
  const Eigen::VectorXd scale = G.diagonal().cwiseSqrt().cwiseInverse();
  const Eigen::MatrixXd scaled = scale.asDiagonal() * G * scale.asDiagonal();
  const Eigen::LLT<Eigen::MatrixXd> llt(scaled);
  if (llt.info() != Eigen::Success) return std::nullopt;
  // The scaled matrix has a unit diagonal, so the squared diagonal of the factor holds pivots that
  // do not depend on the units of the regressors.
  const Eigen::MatrixXd factor = llt.matrixL();
  if ((factor.diagonal().array().square() < 1e-10).any()) return std::nullopt;
  Eigen::MatrixXd X = llt.solve(Eigen::MatrixXd::Identity(K, K));
  const DoubleDoubleMatrix product = DoubleDoubleMatrix::FromDouble(scaled) * DoubleDoubleMatrix::FromDouble(X);
  Eigen::MatrixXd residual(K, K);
  for (int i = 0; i < K; ++i)
    for (int j = 0; j < K; ++j) residual(i, j) = (DoubleDouble(i == j ? 1.0 : 0.0, 0.0) - product(i, j)).value();
  // A Newton step for the inverse: X + X(I - GX), with G the scaled matrix. The residual is a
  // small difference of nearly equal numbers, which plain double would mostly lose to rounding.
  X += X * residual;
  // A new matrix: the diagonal scaling is taken element by element, and
  // would read the transpose of what it is writing.
  const Eigen::MatrixXd symmetric = 0.5 * (X + X.transpose());
  // With D the scaling, X inverts DGD, so the inverse of G itself is DXD: the same scaling is
  // applied again, not divided out.
  Eigen::MatrixXd inverse = scale.asDiagonal() * symmetric * scale.asDiagonal();
  if (!inverse.allFinite()) return std::nullopt;
  return inverse;
}

// Residuals of every equation for the stacked estimates b.
Eigen::MatrixXd Residuals(const VarSystem& system, const Eigen::VectorXd& b) {
  Eigen::MatrixXd u(system.observations(), system.equations());
  int offset = 0;
  for (int i = 0; i < system.equations(); ++i) {
    // An equation without regressors has k = 0, and its residuals are then the series itself.
    const Eigen::Index k = system.X[i].cols();
    u.col(i) = system.Y.col(i) - system.X[i] * b.segment(offset, k);
    offset += static_cast<int>(k);
  }
  return u;
}

// Equations with 3 and 5 coefficients give 0, 3, 8: the start of each block and, as the last
// entry, the total K.
std::vector<int> Offsets(const VarSystem& system) {
  std::vector<int> offsets(system.X.size() + 1, 0);
  for (size_t i = 0; i < system.X.size(); ++i) offsets[i + 1] = offsets[i] + static_cast<int>(system.X[i].cols());
  return offsets;
}

}  // namespace

// Equation by equation least squares, with a joint variance matrix that allows for errors
// correlated across equations. The moments are divided by n, so V belongs to sqrt(n) times the
// estimation error; the variance of b itself is V / n.
VarEstimate EstimateVarOls(const VarSystem& system) {
  VarEstimate e;
  if (!Valid(system)) return e;
  const int m = system.equations();
  const double n = system.observations();
  const std::vector<int> offsets = Offsets(system);
  const int K = offsets.back();
  std::vector<Eigen::MatrixXd> inverses(m);
  e.b.resize(K);
  for (int i = 0; i < m; ++i) {
    const Eigen::MatrixXd& x = system.X[i];
    if (x.cols() == 0) continue;
    const Eigen::MatrixXd Q = x.transpose() * x / n;
    MatrixInversionResult inv = InvertMatrix(Q);
    if (inv.singular != 0) {
      e.status = NumericStatus::NumericalIssue;
      e.failure = VarEstimateFailure::SingularMoments;
      // Here failedAt is the number of an equation; in EstimateVarSurStep it is the position of a
      // coefficient in the stacked vector.
      e.failedAt = i;
      return e;
    }
    inverses[i] = std::move(inv.inverse);
    e.b.segment(offsets[i], x.cols()) = inverses[i] * (x.transpose() * system.Y.col(i) / n);
  }
  e.residuals = Residuals(system, e.b);
  const Eigen::MatrixXd sigma = e.residuals.transpose() * e.residuals / n;
  e.V = Eigen::MatrixXd::Zero(K, K);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) {
      if (system.X[i].cols() == 0 || system.X[j].cols() == 0) continue;
      const Eigen::MatrixXd Qij = system.X[i].transpose() * system.X[j] / n;
      // For i = j this reduces to sigma(i, i) times the inverse moments of that equation, the
      // usual least squares variance.
      e.V.block(offsets[i], offsets[j], system.X[i].cols(), system.X[j].cols()) =
          sigma(i, j) * inverses[i] * Qij * inverses[j];
    }
  }
  FinishEstimate(system, e);
  return e;
}

// One round of generalized least squares with the error variance held at LL'. It solves Gb = c,
// and the inverse of G is also V, on the same sqrt(n) scale as in EstimateVarOls. The L in the
// result comes from the new residuals, not from the factor passed in.
VarEstimate EstimateVarSurStep(const VarSystem& system, const Eigen::Ref<const Eigen::MatrixXd>& L) {
  VarEstimate e;
  if (!Valid(system)) return e;
  const int m = system.equations();
  if (L.rows() != m || L.cols() != m || !L.allFinite()) return e;
  const double n = system.observations();
  // A zero on the diagonal would make the triangular solve below divide by zero.
  if ((L.diagonal().array() == 0.0).any()) {
    e.status = NumericStatus::NumericalIssue;
    e.failure = VarEstimateFailure::SingularFactor;
    return e;
  }
  // Sigma0^-1 = L'^-1 L^-1, so G = (1/n) sum X(t)' Sigma0^-1 X(t) is, block by
  // block, the cross moments of two equations' regressors weighted by one
  // element of Sigma0^-1: one pass over the data per pair of equations.
  const Eigen::MatrixXd Linv = L.triangularView<Eigen::Lower>().solve(Eigen::MatrixXd::Identity(m, m));
  const Eigen::MatrixXd weights = Linv.transpose() * Linv;
  const std::vector<int> offsets = Offsets(system);
  const int K = offsets.back();
  Eigen::MatrixXd G = Eigen::MatrixXd::Zero(K, K);
  Eigen::VectorXd c = Eigen::VectorXd::Zero(K);
  for (int i = 0; i < m; ++i) {
    const Eigen::MatrixXd& xi = system.X[i];
    for (int j = 0; j < m; ++j) {
      G.block(offsets[i], offsets[j], xi.cols(), system.X[j].cols()) =
          weights(i, j) * (xi.transpose() * system.X[j]) / n;
      // Equation i collects a term from every series j, because the weights couple the equations;
      // with diagonal weights this would be least squares per equation.
      c.segment(offsets[i], xi.cols()) += weights(i, j) * (xi.transpose() * system.Y.col(j)) / n;
    }
  }
  std::optional<Eigen::MatrixXd> inverse = InvertMomentMatrix(G);
  if (!inverse) {
    e.status = NumericStatus::NumericalIssue;
    e.failure = VarEstimateFailure::SingularMoments;
    return e;
  }
  for (int k = 0; k < K; ++k) {
    if (!((*inverse)(k, k) > 0.0)) {
      e.status = NumericStatus::NumericalIssue;
      e.failure = VarEstimateFailure::NonpositiveVariance;
      e.failedAt = k;
      return e;
    }
  }
  // The matrix is moved out here, so later steps must read e.V and not the optional.
  e.V = std::move(*inverse);
  e.b = e.V * c;
  e.residuals = Residuals(system, e.b);
  FinishEstimate(system, e);
  return e;
}

// The largest absolute change of an element on or below the diagonal; both matrices must have the
// same size. Elements above the diagonal are not looked at.
double FactorChange(const Eigen::Ref<const Eigen::MatrixXd>& before, const Eigen::Ref<const Eigen::MatrixXd>& after) {
  double d = 0;
  for (Eigen::Index i = 0; i < after.rows(); ++i)
    for (Eigen::Index j = 0; j <= i; ++j) d = std::max(d, std::abs(after(i, j) - before(i, j)));
  return d;
}

// The log-likelihood at its maximum over Sigma: the quadratic forms then sum to nm, which gives
// the term m / 2. It therefore holds only when LL' is the residuals' moment matrix with divisor n.
// For m = 1, L = 1 and n = 100 it is 100 (0 - 0.5 - 0.919), about -141.9.
double VarLogLikelihood(double n, const Eigen::Ref<const Eigen::MatrixXd>& L) {
  const double m = static_cast<double>(L.rows());
  const double lnDet = L.diagonal().array().abs().log().sum();
  return n * (-lnDet - m / 2 - (m / 2) * std::log(2 * std::numbers::pi));
}

namespace {

// -1/2 u' (L L')^-1 u - 1/2 ln det L L', by the triangular L itself; false
// when L L' is singular.
bool ObservationLogLikelihood(const Eigen::VectorXd& u, const Eigen::MatrixXd& L, double& value) {
  // Forward substitution solves Lw = u, so that w'w is the quadratic form and no inverse is
  // formed. The constant with 2 pi is left out, since it drops out of the derivatives this
  // function is used for.
  const int m = static_cast<int>(L.rows());
  double quadratic = 0;
  double lnDet = 0;
  Eigen::VectorXd w(m);
  for (int i = 0; i < m; ++i) {
    const double d = L(i, i);
    if (d == 0.0 || !std::isfinite(d)) return false;
    double s = u(i);
    for (int j = 0; j < i; ++j) s -= L(i, j) * w(j);
    w(i) = s / d;
    quadratic += w(i) * w(i);
    // The absolute value admits a negative diagonal element, which leaves LL' a valid variance
    // matrix; half the log determinant of LL' is the sum of these logs.
    lnDet += std::log(std::abs(d));
  }
  value = -0.5 * quadratic - lnDet;
  return true;
}

}  // namespace

// The variance of the elements of L by the outer product of scores: the likelihood of each
// observation is differentiated numerically with respect to each element, the products are
// averaged into omega, and W is its inverse. The residuals are held fixed throughout.
VarFimlVariance FimlVarianceOfFactor(const Eigen::Ref<const Eigen::MatrixXd>& residuals,
                                     const Eigen::Ref<const Eigen::MatrixXd>& L) {
  VarFimlVariance r;
  const int m = static_cast<int>(L.rows());
  const int n = static_cast<int>(residuals.rows());
  if (m < 1 || L.cols() != m || residuals.cols() != m || n < 1 || !L.allFinite() || !residuals.allFinite()) return r;
  if ((L.diagonal().array() == 0.0).any()) {
    r.status = NumericStatus::NumericalIssue;
    r.failure = VarFimlFailure::SingularFactor;
    return r;
  }
  // For m = 3 there are 6 parameters, taken by rows of the lower triangle: (0,0), (1,0), (1,1),
  // (2,0), (2,1), (2,2). W has the same order.
  const int P = m * (m + 1) / 2;
  r.theta.resize(P);
  std::vector<std::pair<int, int>> places;
  places.reserve(P);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) {
      r.theta(static_cast<Eigen::Index>(places.size())) = L(i, j);
      places.emplace_back(i, j);
    }
  const double largest = L.triangularView<Eigen::Lower>().toDenseMatrix().cwiseAbs().maxCoeff();
  std::vector<double> steps(P);
  for (int k = 0; k < P; ++k) {
    // The step is a thousandth of the element's size: 0.5 gives 0.0005. An element that is exactly
    // zero has no size of its own and borrows that of the largest one, so the step is not zero.
    const double size = std::abs(r.theta(k)) > 0.0 ? std::abs(r.theta(k)) : largest;
    steps[k] = 1e-3 * (size > 0.0 ? size : 1.0);
  }
  Eigen::MatrixXd work = L.triangularView<Eigen::Lower>();
  Eigen::MatrixXd omega = Eigen::MatrixXd::Zero(P, P);
  Eigen::VectorXd g(P);
  for (int t = 0; t < n; ++t) {
    const Eigen::VectorXd u = residuals.row(t).transpose();
    for (int k = 0; k < P; ++k) {
      const auto [i, j] = places[k];
      // The saved value is put back exactly after the four evaluations; adding and subtracting
      // steps instead would let rounding build up over the observations.
      const double saved = work(i, j);
      const double h = steps[k];
      double f[4];
      const double offsets[4] = {h, -h, 2 * h, -2 * h};
      for (int s = 0; s < 4; ++s) {
        work(i, j) = saved + offsets[s];
        if (!ObservationLogLikelihood(u, work, f[s])) {
          r.status = NumericStatus::NumericalIssue;
          r.failure = VarFimlFailure::SingularFactor;
          return r;
        }
      }
      work(i, j) = saved;
      // The five-point central difference, with an error of order h^4. For a function equal to its
      // argument it gives (8 * 2h - 4h) / 12h = 1.
      g(k) = (8 * (f[0] - f[1]) - (f[2] - f[3])) / (12 * h);
    }
    // Each observation adds a matrix of rank one at most, so fewer than P observations cannot make
    // omega invertible.
    omega.noalias() += g * g.transpose() / n;
  }
  MatrixInversionResult inv = InvertMatrix(omega);
  if (inv.singular != 0) {
    r.status = NumericStatus::NumericalIssue;
    r.failure = VarFimlFailure::SingularScoreMoments;
    return r;
  }
  r.W = std::move(inv.inverse);
  // By now work equals the lower triangle of L again, as every element was restored.
  r.logLikelihood = VarLogLikelihood(n, work);
  r.status = NumericStatus::Success;
  return r;
}

VarOrderCriteria ComputeVarOrderCriteria(const VarSpecification& spec) {
  VarOrderCriteria c;
  c.order = spec.order;
  VarSpecification free = spec;
  // An empty pattern means no restrictions, so the criteria compare orders of the full model even
  // when spec carries a pattern.
  free.pattern.resize(0, 0);
  const VarSystemResult built = BuildVarSystem(free);
  if (built.status != NumericStatus::Success) return c;
  const VarSystem& system = built.system;
  const int m = system.equations();
  // The sample shrinks with the order: 100 rows leave 99 observations at order 1 and 96 at order
  // 4.
  c.n = system.observations();
  const double n = c.n;
  // Every equation has the same regressors: one X'X serves them all.
  const Eigen::MatrixXd& x = system.X[0];
  const MatrixInversionResult inv = InvertMatrix(x.transpose() * x / n);
  if (inv.singular != 0) {
    c.status = NumericStatus::NumericalIssue;
    return c;
  }
  const Eigen::MatrixXd b = inv.inverse * (x.transpose() * system.Y / n);
  const Eigen::MatrixXd u = system.Y - x * b;
  const MatrixInversionResult s = InvertMatrix(u.transpose() * u / n);
  // The determinant must be positive and finite before its logarithm is taken; the negated
  // comparison also turns away a NaN.
  if (s.singular != 0 || !(s.det > 0.0) || !std::isfinite(s.det)) {
    c.status = NumericStatus::NumericalIssue;
    return c;
  }
  const double lnDet = std::log(s.det);
  // N counts the coefficients of the whole system, n the observations. Two series with one lag and
  // an intercept have N = 2 * 3 = 6; at n = 100 the penalties are 0.12 for Akaike, about 0.18 for
  // Hannan-Quinn and about 0.28 for Schwarz.
  const double N = static_cast<double>(m) * static_cast<double>(x.cols());
  c.akaike = lnDet + 2 * N / n;
  c.hannanQuinn = lnDet + 2 * N * std::log(std::log(n)) / n;
  c.schwarz = lnDet + N * std::log(n) / n;
  c.status = NumericStatus::Success;
  return c;
}

// The three minima are tracked independently. The strict comparison keeps the first of equal
// values, so a list in ascending order yields the smaller order on a tie. Entries that were not
// computed are passed over, and if none was, the initial orders of the result stand.
VarBestOrders BestVarOrders(std::span<const VarOrderCriteria> criteria) {
  VarBestOrders best;
  double a = std::numeric_limits<double>::infinity(), h = a, s = a;
  for (const VarOrderCriteria& c : criteria) {
    if (!c.computed()) continue;
    if (c.akaike < a) a = c.akaike, best.akaike = c.order;
    if (c.hannanQuinn < h) h = c.hannanQuinn, best.hannanQuinn = c.order;
    if (c.schwarz < s) s = c.schwarz, best.schwarz = c.order;
  }
  return best;
}

}  // namespace tav
