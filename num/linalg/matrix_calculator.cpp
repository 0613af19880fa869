#include "num/linalg/matrix_calculator.h"

#include <limits>

namespace tav {

Eigen::MatrixXd TransposeMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A) { return A.transpose(); }

Eigen::MatrixXd MultiplyMatrices(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                 const Eigen::Ref<const Eigen::MatrixXd>& B) {
  const Eigen::Index m = A.rows(), k = A.cols(), n = B.cols();
  Eigen::MatrixXd R(m, n);
  for (Eigen::Index i = 0; i < m; ++i)
    for (Eigen::Index j = 0; j < n; ++j) {
      double s = 0;
      for (Eigen::Index l = 0; l < k; ++l) s = A(i, l) * B(l, j) + s;
      R(i, j) = s;
    }
  return R;
}

// The products with the transpose are products of two matrices, summed in
// the same order, element by element.
Eigen::MatrixXd TransposeTimesMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  return MultiplyMatrices(A.transpose(), A);
}

Eigen::MatrixXd MatrixTimesTranspose(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  return MultiplyMatrices(A, A.transpose());
}

Eigen::MatrixXd AddMatrices(const Eigen::Ref<const Eigen::MatrixXd>& A, const Eigen::Ref<const Eigen::MatrixXd>& B) {
  return A + B;
}

double MatrixTrace(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  double s = 0;
  for (Eigen::Index i = 0; i < A.rows() && i < A.cols(); ++i) s += A(i, i);
  return s;
}

MatrixDeterminantResult MatrixDeterminantChecked(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  if (A.rows() != A.cols() || A.rows() < 1) return {};
  // Every pivot of a completed elimination is other than 0, so a
  // determinant of 0 there is one the double range could not hold.
  const MatrixInversionResult r = InvertMatrix(A);
  if (r.singular == 0) return {r.det, false, r.det == 0};
  // The refusal is about the inverse; the product of the pivots is as good
  // as the decimal elimination makes it (28 digits against the 16 of the
  // elements), so only an exact zero pivot or the end of the decimal range
  // leaves no determinant to give.
  MatrixInversionOptions carryOn;
  carryOn.relativeTolerance = 0;
  carryOn.residualTolerance = std::numeric_limits<double>::infinity();
  const MatrixInversionResult d = InvertMatrix(A, carryOn);
  if (d.singular != 0) return {0, true};
  return {d.det, true, d.det == 0};
}

double MatrixDeterminant(const Eigen::Ref<const Eigen::MatrixXd>& A) { return MatrixDeterminantChecked(A).value; }

bool IsSymmetricMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  if (A.rows() != A.cols()) return false;
  for (Eigen::Index i = 0; i < A.rows(); ++i)
    for (Eigen::Index j = 0; j < A.cols(); ++j)
      if (A(i, j) != A(j, i)) return false;
  return true;
}

Eigen::MatrixXd DiagonalFromVector(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  const Eigen::Index k = A.size();
  Eigen::MatrixXd R = Eigen::MatrixXd::Zero(k, k);
  for (Eigen::Index i = 0; i < k; ++i) R(i, i) = A.rows() == 1 ? A(0, i) : A(i, 0);
  return R;
}

}  // namespace tav
