#pragma once
// The inversion behind the regression estimators: the suite's Gauss-Jordan
// elimination (pivot rows chosen only when their element exceeds 100 times
// the diagonal one and then added to the pivot row, never exchanged; a pivot
// below a tolerance marks the matrix singular), carried out in double-double
// arithmetic on moment matrices kept in double-double.
//
// A row brought in would hide a dependent column: where the pivot of a
// nearly dependent regressor is below 1/100 of an element under it, the sum
// of the two rows has a pivot of up to about the square root of its share
// (1e-12 for a share of 1e-24), and it passes. So, as in the general
// routine (num/linalg/hidden_dependence.h), while the elimination of a
// symmetric matrix has brought no row in and met pivots of one sign, the
// pivot as it stands is tested before a row is brought in, and the matrix
// is refused when it is below the tolerance and the rows below pair with it
// as a semidefinite matrix's do: a regressor, or an instrument, that the
// ones before it explain is refused wherever it stands and in any units.
//
// The general routine, num/linalg/matrix_inversion.h, carries out the same
// elimination in 28-digit decimals, but it takes its matrix as doubles, and
// a moment matrix rounded to doubles has lost what an ill-conditioned
// regression needs. On the NIST data sets: Longley's X'X/n (condition 2e9
// after scaling to a unit diagonal) inverted that way gives estimates to 9.0
// digits, where the double-double moments hold 14.6; Filip's (condition
// 3e19 after scaling) is refused by that routine's relative tolerance, and
// even with the tolerance lowered its inverse of the rounded moments has no
// correct digit left, nor does a refinement step in double-double repair it
// (the refinement needs the condition times 1e-16 below 1). So the
// estimators invert their double-double moments here.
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
