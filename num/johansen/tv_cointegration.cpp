/*
 * Tests cointegrating vectors that stay constant against ones that move with Chebyshev time
 * polynomials. The levels block is built once at the highest order that fits, cleared of the
 * short-run regressors along with the differences, and turned into moment matrices. One loop then
 * solves an eigenproblem per order on their leading blocks, order 0 first because its eigenvalues
 * are the base of each later statistic. The time paths come last, since they need the vectors of
 * the highest requested order.
 */
#include "num/johansen/tv_cointegration.h"

#include <cmath>

#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"
#include "num/regression/time_polynomials.h"

namespace tav {

TvCointResult TestTimeVaryingCointegration(const TvCointSpecification& spec) {
  TvCointResult out;
  const JohansenSpecification& model = spec.model;
  const Eigen::MatrixXd& y = model.series;
  const int k = static_cast<int>(y.cols());
  const int p = model.order;
  const int m = spec.maxOrder;
  const int r = spec.rank;
  const JohansenDeterministics& det = model.deterministics;
  if (k < 2 || p < 1 || m < 1 || r < 1 || r >= k || !y.allFinite() ||
      (det.seasonal && (model.periodsPerYear < 2 || model.firstSeason < 1 || model.firstSeason > model.periodsPerYear)))
    return out;
  const int n = static_cast<int>(y.rows()) - p;
  // The intercept, a trend and the dummies are free here whatever the option.
  JohansenSpecification free = model;
  free.deterministics.restricted = false;
  const int nX = JohansenShortRunCount(free);
  out.n = std::max(n, 0);
  // Skk of an order is positive definite only while its levels block fits
  // beside the short-run regressors: the orders that fit are tested and
  // the first that does not is named.
  const int fits = n > 0 ? std::min(m, (n - nX) / k - 1) : 0;
  // With n = 50, nX = 8 and k = 4, fits is at most 42 / 4 - 1 = 9: order 9 takes 40 columns, while
  // order 10 would take 44 where 42 are left.
  if (fits < 1) {
    out.failure = JohansenFailure::TooFewObservations;
    out.failedOrder = 1;
    return out;
  }
  const int width = (fits + 1) * k;
  const double dn = n;
  // Row i is observation t = t0 + i, tau = i + 1.
  Eigen::MatrixXd dy = y.middleRows(p, n) - y.middleRows(p - 1, n);
  const Eigen::MatrixXd x = JohansenShortRunRegressors(free);
  Eigen::MatrixXd levels(n, width);
  for (int i = 0; i < n; ++i)
    for (int l = 0; l <= fits; ++l) {
      const double w = ChebPolValue(i + 1.0, l, dn);
      for (int j = 0; j < k; ++j) levels(i, l * k + j) = w * y(p - 1 + i, j);
    }
  const MatrixInversionResult sxx = InvertMatrix(x.transpose() * x / dn);
  if (sxx.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::SingularShortRun;
    out.failedOrder = 0;
    return out;
  }
  // Both blocks must be cleared of the same x, so that the products below are moments of
  // residuals; one inverse serves both.
  dy -= x * (sxx.inverse * (x.transpose() * dy / dn));
  levels -= x * (sxx.inverse * (x.transpose() * levels / dn));
  const Eigen::MatrixXd soo = dy.transpose() * dy / dn;
  const MatrixInversionResult sooInv = InvertMatrix(soo);
  if (sooInv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::SingularResidual;
    out.failedOrder = 0;
    return out;
  }
  // Every order's matrices are the leading blocks of those of order m.
  const Eigen::MatrixXd sok = dy.transpose() * levels / dn;
  const Eigen::MatrixXd skk = levels.transpose() * levels / dn;
  Eigen::MatrixXd a = sok.transpose() * sooInv.inverse * sok;
  // Rounding can leave the triple product slightly asymmetric; averaging it with its transpose
  // makes it exactly symmetric for the eigenproblem.
  a = (a + a.transpose()) / 2;
  for (int order = 0; order <= fits; ++order) {
    const int w = (order + 1) * k;
    const GeneralizedEigenResult e = GeneralizedEigen(a.topLeftCorner(w, w), skk.topLeftCorner(w, w));
    bool atOne = false;
    // The negated comparison also catches a NaN or a missing eigenvalue, before ln(1 - lambda) is
    // taken below.
    for (int i = 0; i < r; ++i) atOne = atOne || !(e.lambda.size() > i && e.lambda(i) < 1);
    if (e.status != NumericStatus::Success || atOne) {
      out.status =
          e.status == NumericStatus::NoConvergence ? NumericStatus::NoConvergence : NumericStatus::NumericalIssue;
      out.failure = e.status == NumericStatus::NoConvergence  ? JohansenFailure::NoConvergence
                    : e.status == NumericStatus::InvalidInput ? JohansenFailure::SingularLevels
                                                              : JohansenFailure::EigenvalueAtOne;
      // Orders already stored in out.orders stay in the result when a later one fails.
      out.failedOrder = order;
      return out;
    }
    if (order == 0) {
      out.lambda0 = e.lambda;
      continue;
    }
    TvCointOrder row;
    row.order = order;
    row.lambda = e.lambda;
    double sum = 0;
    // With n = 100, r = 1 and eigenvalues 0.2 at order 0 and 0.3 here, the sum is ln 0.8 - ln 0.7
    // = 0.1335 and lr is 13.35; k = 3 and order 2 would give df = 6.
    for (int i = 0; i < r; ++i) sum += std::log(1 - out.lambda0(i)) - std::log(1 - e.lambda(i));
    row.lr = dn * sum;
    row.df = r * k * order;
    out.orders.push_back(row);
    if (order == m) out.vectors = e.V;
  }
  if (fits < m) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = JohansenFailure::TooFewObservations;
    out.failedOrder = fits + 1;
    return out;
  }
  for (int j = 0; j < r; ++j) {
    Eigen::MatrixXd path = Eigen::MatrixXd::Zero(n, k);
    for (int l = 0; l <= m; ++l) {
      // Elements l * k to l * k + k - 1 weight polynomial l, the same layout as the columns of
      // levels; the two must change together.
      const Eigen::RowVectorXd block = out.vectors.col(j).segment(l * k, k).transpose();
      for (int i = 0; i < n; ++i) path.row(i) += ChebPolValue(i + 1.0, l, dn) * block;
    }
    // A single divisor for the whole path keeps the relative sizes of the series and their
    // movement over time.
    const double scale = path.cwiseAbs().maxCoeff();
    if (scale > 0) path /= scale;
    out.paths.push_back(std::move(path));
  }
  out.status = NumericStatus::Success;
  out.failure = JohansenFailure::None;
  return out;
}

}  // namespace tav
