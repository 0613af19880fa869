#include "num/regression/linear_restrictions.h"

#include <cmath>

#include "num/linalg/matrix_inversion.h"

namespace tav {

LinearRestrictions JointZeroRestrictions(int k, const std::vector<int>& marked) {
  const int m = static_cast<int>(marked.size());
  LinearRestrictions r{Eigen::MatrixXd::Zero(m, k), Eigen::VectorXd::Zero(m)};
  for (int i = 0; i < m; ++i)
    if (marked[i] >= 0 && marked[i] < k) r.R(i, marked[i]) = 1;
  return r;
}

LinearRestrictions RestrictionsOnMarked(int k, const std::vector<int>& marked,
                                        const std::vector<std::vector<double>>& rows) {
  const int m = static_cast<int>(rows.size());
  const size_t p = marked.size();
  LinearRestrictions r{Eigen::MatrixXd::Zero(m, k), Eigen::VectorXd::Zero(m)};
  for (int i = 0; i < m; ++i) {
    const std::vector<double>& s = rows[i];
    if (!s.empty()) r.c(i) = s[0];
    for (size_t h = 0; h < p && h + 1 < s.size(); ++h)
      if (marked[h] >= 0 && marked[h] < k) r.R(i, marked[h]) = s[h + 1];
  }
  return r;
}

RestrictionQuadraticForm RestrictedQuadraticForm(const Eigen::VectorXd& b, const Eigen::MatrixXd& M,
                                                 const LinearRestrictions& restrictions) {
  const Eigen::Index k = b.size();
  const Eigen::MatrixXd& R = restrictions.R;
  const Eigen::VectorXd& c = restrictions.c;
  if (k == 0 || M.rows() != k || M.cols() != k || R.cols() != k || R.rows() == 0 || c.size() != R.rows()) return {};
  if (!b.allFinite() || !M.allFinite() || !R.allFinite() || !c.allFinite()) return {};

  const Eigen::VectorXd d = R * b - c;
  const Eigen::MatrixXd A = R * M * R.transpose();
  const MatrixInversionResult inv = InvertMatrix(A);
  if (inv.singular != 0) return {0, NumericStatus::NumericalIssue};
  const double q = d.dot(inv.inverse * d);
  if (!std::isfinite(q)) return {0, NumericStatus::NumericalIssue};
  return {q, NumericStatus::Success};
}

WaldStatistic ComputeWaldStatistic(double n, const Eigen::VectorXd& b, const Eigen::MatrixXd& V,
                                   const LinearRestrictions& restrictions) {
  const int m = restrictions.count();
  if (!(n >= 0) || !std::isfinite(n)) return {0, m, NumericStatus::InvalidInput};
  const RestrictionQuadraticForm q = RestrictedQuadraticForm(b, V, restrictions);
  return {n * q.value, m, q.status};
}

}  // namespace tav
