#pragma once
// The inversion behind the regression estimators: the suite's Gauss-Jordan
// elimination (pivot rows chosen only when their element exceeds 100 times
// the diagonal one and then added to the pivot row, never exchanged; a pivot
// below 1e-10 in magnitude marks the matrix singular), carried out here in
// double-double arithmetic on moment matrices kept in double-double.
//
// The suite's own routine works in 28-digit decimals but takes its matrix as
// doubles. Rounding a moment matrix to doubles loses what an ill-conditioned
// regression needs (the polynomial of degree 10 in the NIST data set Filip
// has a moment matrix that even after scaling to a unit diagonal has
// condition near 3e19, so its rounding to doubles leaves no correct digit of
// the estimates), so the estimators call this one with their double-double
// moments.
#include <Eigen/Core>

#include "num/core/double_double_matrix.h"
#include "num/core/numeric_status.h"

namespace tav {

struct [[nodiscard]] MomentInverse {
  DoubleDoubleMatrix inverse;                          // filled only on success
  double determinant = 0.0;                            // the product of the pivots; 0 when singular
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: singular (a pivot below 1e-10)
  bool singular() const { return status != NumericStatus::Success; }
};

struct MomentInversionOptions {
  double pivotTolerance = 1e-10;  // the suite's: a pivot below it in magnitude marks the matrix singular
  // Scale rows and columns by powers of two to a diagonal near 1 before the
  // elimination and undo the scaling after (both exact). The tolerance then
  // applies to the scaled pivots, which no longer depend on the units of
  // the regressors: the p-th is the share of regressor p's second moment
  // that the regressors before it leave unexplained. Needs a positive
  // diagonal (a moment matrix has one unless a regressor is 0 throughout);
  // a diagonal element of 0 or less marks the matrix singular.
  bool scaleToUnitDiagonal = false;
};

// What the regression estimators use. On moments scaled to a unit diagonal
// the p-th pivot is the share of regressor p's second moment that the
// regressors before it leave unexplained (1 - R^2 of that regression,
// without centring). The suite's tolerance of 1e-10 on the unscaled moments
// depends on the units and the order of the regressors, and with the
// constant last (where the programs put it) it refuses the NIST data set
// Filip, whose constant the ten powers of x explain up to a share of
// 1.5e-15 while the data still determine its estimates to 8 digits. A share
// below 1e-20 leaves a regressor's own part at 1e-10 of its size, where the
// rounding of the data to doubles (1e-16) already costs the estimates all
// but about 6 digits; exact collinearity gives shares near 1e-32 and is
// refused.
inline constexpr MomentInversionOptions kRegressionInversion{1e-20, true};

// A square matrix of order 1 or more; only its elements are read (it need not
// be symmetric). Order 1 needs a non-zero element, with no tolerance.
MomentInverse InvertMomentMatrix(const DoubleDoubleMatrix& a, MomentInversionOptions options = {});

}  // namespace tav
