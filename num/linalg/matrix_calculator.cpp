#include "num/linalg/matrix_calculator.h"

#include <cmath>
#include <limits>

#include "num/linalg/scaled_product.h"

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

namespace {

bool IsTriangular(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  bool upper = true, lower = true;
  for (Eigen::Index i = 0; i < A.rows(); ++i)
    for (Eigen::Index j = 0; j < A.cols(); ++j) {
      if (i > j && A(i, j) != 0) upper = false;
      if (i < j && A(i, j) != 0) lower = false;
    }
  return upper || lower;
}

}  // namespace

namespace {

// An inverse refused because it lies beyond the doubles is no sign of a
// singular matrix (1e-310 I is as well conditioned as I): the inverse's own
// message names the overflow.
bool RefusedAsSingular(const MatrixInversionResult& r) {
  return r.singular != 0 && r.failure != InversionFailure::InverseOverflow;
}

}  // namespace

MatrixDeterminantResult MatrixDeterminantChecked(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  if (A.rows() != A.cols() || A.rows() < 1) return {};
  const Eigen::Index n = A.rows();
  // A triangular matrix's pivots are its diagonal as it stands: their
  // product is taken from the doubles themselves, rounded once.
  if (IsTriangular(A)) {
    ScaledProduct product;
    bool zero = false;
    for (Eigen::Index i = 0; i < n; ++i) {
      product.Multiply(A(i, i));
      zero = zero || A(i, i) == 0;
    }
    const double value = zero ? 0 : product.Value();
    return {value, RefusedAsSingular(InvertMatrix(A)), !zero && value == 0};
  }
  // Rows whose elements are all far below 1 (subnormal ones among them)
  // would give an inverse beyond the doubles, which the elimination refuses;
  // they are raised by powers of two, which is exact, and the determinant
  // lowered by the same powers at the end.
  Eigen::MatrixXd raised = A;
  long lowered = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double size = raised.row(i).cwiseAbs().maxCoeff();
    if (size == 0 || !(size < 0x1p-500)) continue;
    int k = 0;
    (void)std::frexp(size, &k);
    // In two steps: 2^1074 for a subnormal row is beyond the doubles itself.
    raised.row(i) *= std::ldexp(1.0, -k / 2);
    raised.row(i) *= std::ldexp(1.0, -k - -k / 2);
    lowered += k;
  }
  // Every pivot of a completed elimination is other than 0, so a
  // determinant of 0 there is one the double range could not hold.
  const auto lower = [lowered](double det) {
    if (lowered == 0) return det;
    ScaledProduct product;
    product.Multiply(det);
    product.MultiplyPowerOfTwo(lowered);
    return product.Value();
  };
  const MatrixInversionResult r = InvertMatrix(raised);
  if (r.singular == 0) {
    const double value = lower(r.det);
    return {value, lowered != 0 && RefusedAsSingular(InvertMatrix(A)), value == 0};
  }
  // The refusal is about the inverse; the product of the pivots is as good
  // as the decimal elimination makes it (28 digits against the 16 of the
  // elements), so only an exact zero pivot or the end of the decimal range
  // leaves no determinant to give.
  MatrixInversionOptions carryOn;
  carryOn.relativeTolerance = 0;
  carryOn.residualTolerance = std::numeric_limits<double>::infinity();
  const MatrixInversionResult d = InvertMatrix(raised, carryOn);
  if (d.singular != 0) return {0, true};
  const double value = lower(d.det);
  return {value, RefusedAsSingular(r), value == 0};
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
