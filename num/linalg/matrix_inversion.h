#pragma once
// Inversion of the square matrices of the estimation programs (moment
// matrices of regressions, Hessians, variance matrices) by Gauss-Jordan
// elimination in decimal arithmetic of 28 to 29 digits (num/core/decimal.h),
// with the determinant.
//
// The method. Column a = 0, 1, ... is eliminated in turn. A row i below a is
// brought in only when |W(i, a)| exceeds 100 times |W(a, a)| (the largest such
// row, the first of equal ones), and then it is not exchanged but added to
// row a (subtracted when the two elements differ in sign, a zero counting as
// negative), which leaves the determinant as it is. The pivot row is divided
// by the pivot, the pivot column is cleared below, and a back substitution
// clears it above. Each operation is one rounded decimal operation.
//
// Range. Before the elimination every row and then every column is scaled
// by a power of ten that brings its largest element into [1, 10); the
// scaling is applied to the decimal digits of each element, so it is exact,
// and it is undone the same way on the inverse and the determinant. Moment
// matrices of large data values (elements of 1e20, 1e100, ...) thus keep all
// their digits and stay far inside the decimal range, and the pivot test
// below does not depend on the units of the variables. The determinant is
// kept as a double with a separate power of ten, so it may exceed the
// decimal range; beyond the range of a double it is +-infinity (or 0).
//
// Singularity. A pivot is refused when it is 0 or its magnitude is below
// relativeTolerance times the largest magnitude in its row of the scaled
// matrix (of both rows when one was added to it). So multiplying the matrix,
// or any of its rows or columns, by a power of ten never changes the
// verdict: 1e-12 times a well-conditioned matrix inverts, and a matrix of
// large elements whose rows are dependent to 1 part in 1e10 does not. For a
// moment matrix X'X the ratio at column a is about 1 - R^2 of regressor a on
// the regressors before it; with the default, regressors that are linear
// combinations of the others to within 1e-10 are refused, which catches
// dependence hidden by the rounding of doubles (about 1e-16). A design whose
// regressors are that close to dependent (raw high-order polynomials, for
// instance) should be centred and scaled before its X'X is formed.
//
// A row brought in would hide such a dependence: where the pivot of a nearly
// dependent regressor is below 1/100 of an element under it (a later
// regressor's share of what is left), the sum of the two rows has a pivot
// of about the square root of 1 - R^2, and so has the later row's, and
// both pass. So for a symmetric matrix whose elimination has so far brought
// no row in and met pivots of one sign (a definite leading block), where
// W(a, a) / B(a, a) is exactly that 1 - R^2, a row is brought in only after
// the pivot as it stood has passed that ratio against relativeTolerance:
// the matrix is refused at column a when the ratio is below it and every
// row below pairs with row a as the rows of a semidefinite matrix do (its
// diagonal of the same sign, |W(i, a) W(a, i)| at most
// |W(i, i)| (|W(a, a)| + relativeTolerance |B(a, a)|)). A moment matrix, a
// variance matrix or the Hessian at a maximum thus refuses a regressor that
// those before it explain to within 1e-10 wherever it stands, as long as no
// row was brought in at an earlier column (a share near 1e-6 may do that,
// where a later regressor holds much of what is left): from there on the
// pivots are no longer shares, and the columns after have the plain test
// alone. Rows that no semidefinite matrix has, as (0, 1) and (1, 0) or the
// rows of a saddle, are brought in as before, and so are the rows of a
// matrix that is not exactly symmetric.
//
// Afterwards the product of the scaled matrix and its inverse is formed in
// decimal; a largest deviation from the identity above residualTolerance
// means the arithmetic has broken down (element growth of the elimination,
// or a matrix too close to singular for 28 digits), and the inversion fails.
// So does any decimal overflow, and an inverse beyond the range of doubles
// (InverseOverflow: a well-conditioned matrix of tiny elements, not a
// singular one).
//
// Elements of the scaled inverse below 1e-11 keep fewer than 17 digits in
// the decimal places, and elements of the matrix far below the rest of their
// row (1e-320 beside 1) are lost from the decimal copy: those inverse
// elements get one step of refinement, X + X(I - AX), with the residual from
// the doubles of A in extended precision, taken where it stands clear of
// its own rounding. So the inverse of [[1e-320 1][1 1e-320]] holds -1e-320
// on its diagonal, while an element that is 0 by structure stays 0.
//
// Indexing: element (i, j) here is element (i + 1, j + 1) of the suite's
// routines; n is the order.
#include "num/core/numeric_status.h"

#include <Eigen/Core>
#include <cstdint>
#include <limits>
#include <optional>

namespace tav {

struct MatrixInversionOptions {
  double relativeTolerance = 1e-10;
  double residualTolerance = 0.001;
};

enum class InversionFailure {
  None,
  SingularPivot,      // a pivot was refused (failedColumn says which)
  OutOfDecimalRange,  // a value of the elimination left the decimal range
  InverseOverflow,    // an element of the inverse lies beyond the largest double
  Residual,           // the scaled matrix times its inverse is too far from the identity
};

struct [[nodiscard]] MatrixInversionResult {
  Eigen::MatrixXd inverse;                             // n x n when singular is 0, else empty
  double det = 0;                                      // the determinant; 0 when singular is 1
  int16_t singular = 1;                                // the suite's flag: 0 the inverse was formed, 1 it was not
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue whenever singular is 1 on valid input
  InversionFailure failure = InversionFailure::None;
  int failedColumn = -1;                                       // the column (from 0) whose pivot was refused
  double residual = std::numeric_limits<double>::quiet_NaN();  // largest deviation found, when it was checked
};

// Inverts the leading n x n block of A (the caller may pass a larger array,
// as the suite's routines do). An order below 1 or beyond A's size, or a
// non-finite element in the block, gives InvalidInput with singular = 1.
// Order 1 takes 1 / A(0, 0) in doubles and refuses only an exact 0.
MatrixInversionResult InvertMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A, int16_t n,
                                   MatrixInversionOptions options = {});
// The whole of a square A.
MatrixInversionResult InvertMatrix(const Eigen::Ref<const Eigen::MatrixXd>& A, MatrixInversionOptions options = {});

// The order given as a double is rounded to the nearest whole number, halves
// to the even one (2.5 gives 2, 3.5 gives 4); an order that is not finite or
// rounds outside the 16-bit range gives InvalidInput.
MatrixInversionResult InvertMatrixN(const Eigen::Ref<const Eigen::MatrixXd>& A, double n,
                                    MatrixInversionOptions options = {});

struct [[nodiscard]] InPlaceInversionResult {
  int16_t singular = 1;
  NumericStatus status = NumericStatus::InvalidInput;
  InversionFailure failure = InversionFailure::None;
};

// Replaces the leading n x n block of A by its inverse; leaves A as it was
// when singular is 1. The determinant is not returned.
InPlaceInversionResult InvertMatrixInPlace(Eigen::Ref<Eigen::MatrixXd> A, int16_t n,
                                           MatrixInversionOptions options = {});

// The inverse of a symmetric positive definite matrix too large to be
// eliminated in decimal arithmetic at every round of an iteration (the
// weighted moment matrix of a SUR round has some two hundred rows for five
// series and eight lags). It is inverted through its Cholesky factor, scaled
// to a unit diagonal: a pivot below 1e-10 there (1 - R^2 of a coefficient's
// regressor on the ones before it, weighted) refuses the matrix as the
// elimination's relative test does. One step of refinement with the residual
// I - G X formed in double-double brings the inverse to the accuracy of G
// itself. None when G is not finite, not positive definite or refused.
std::optional<Eigen::MatrixXd> InvertPositiveDefinite(const Eigen::MatrixXd& G);

}  // namespace tav
