#pragma once
// The arithmetic of the matrix calculator: transposes, cross products,
// products, sums, the trace, the determinant and inverse (through the
// suite's one inversion, num/linalg/matrix_inversion.h), the exact symmetry
// test and the eigen decomposition of a symmetric matrix (through the one
// Jacobi routine, num/linalg/symmetric_eigen.h).
//
// Sums run from 0 over the inner index in ascending order, written out, so
// that results do not depend on the vectorization Eigen happens to use.
// Results are never rounded: what a product gives is what is stored.
#include <Eigen/Core>

#include "num/core/numeric_status.h"
#include "num/linalg/matrix_inversion.h"
#include "num/linalg/symmetric_eigen.h"

namespace tav {

Eigen::MatrixXd TransposeMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A);
// A'A (n x n for A m x n).
Eigen::MatrixXd TransposeTimesMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A);
// AA' (m x m).
Eigen::MatrixXd MatrixTimesTranspose(const Eigen::Ref<const Eigen::MatrixXd>& A);
// AB; the caller has checked that A's columns match B's rows.
Eigen::MatrixXd MultiplyMatrices(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                 const Eigen::Ref<const Eigen::MatrixXd>& B);
// A + B; the caller has checked that the sizes are equal.
Eigen::MatrixXd AddMatrices(const Eigen::Ref<const Eigen::MatrixXd>& A, const Eigen::Ref<const Eigen::MatrixXd>& B);
// The sum of the diagonal of a square A; 0 for an empty one.
double MatrixTrace(const Eigen::Ref<const Eigen::MatrixXd>& A);
// The determinant as the inversion's product of pivots. A matrix that the
// inversion refuses as (near) singular relative to its scale still has
// its determinant: the same elimination, carried on past the pivots it
// refuses (only an exactly zero one, which makes the determinant 0, ends
// it), and inversionRefused says that the inverse was refused as such
// (not where it was refused only for lying beyond the doubles). The
// pivots of a triangular matrix are its diagonal: their product is taken
// from the doubles and rounded once, so that a determinant the doubles hold
// exactly (diag(1e-308, 1), diag(1.23e-310, 1)) is given exactly. Rows of
// elements all far below 1 (subnormal ones) are raised by powers of two
// before the elimination, so that an inverse beyond the doubles does not
// end it. A product of pivots too small for a double (diag(1e-200) of
// order 3) comes back as value 0 with belowRange set: it is no zero
// determinant.
struct [[nodiscard]] MatrixDeterminantResult {
  double value = 0;
  bool inversionRefused = false;
  bool belowRange = false;
};
MatrixDeterminantResult MatrixDeterminantChecked(const Eigen::Ref<const Eigen::MatrixXd>& A);
double MatrixDeterminant(const Eigen::Ref<const Eigen::MatrixXd>& A);
// Exact comparison of mirror elements, no tolerance; a non-square matrix is
// not symmetric, an empty one is.
bool IsSymmetricMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A);
// The k x k diagonal matrix of a vector's k elements (A 1 x k or k x 1).
Eigen::MatrixXd DiagonalFromVector(const Eigen::Ref<const Eigen::MatrixXd>& A);

// The shapes the calculator's operations ask for.
inline bool IsSquareMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A) { return A.rows() == A.cols() && A.rows() > 0; }
// One row and more than one column, or the other way round; 1 x 1 is no vector.
inline bool IsVectorMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  return (A.rows() == 1 && A.cols() > 1) || (A.cols() == 1 && A.rows() > 1);
}

}  // namespace tav
