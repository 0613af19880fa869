#pragma once
// The step-by-step Gauss-Jordan inversion that the matrix calculator shows
// as a teaching text: every row operation with the tableau it leaves, the
// running determinant, the inverse and the check product of the matrix and
// its inverse, all in the decimal arithmetic of num/core/decimal.h. The text
// itself is text/linalg/gauss_jordan_text.h; this is the arithmetic only.
//
// It is the same elimination as the suite's inversion (num/linalg/
// matrix_inversion.h) without its scaling, since the student is to see the
// numbers of the matrix as typed: a row below the pivot is added to (or
// subtracted from) the pivot row when its element exceeds 100 times the
// pivot's, rows are never exchanged, the pivot row is divided by the pivot
// and the column is cleared below, then above.
//
// Ends. A pivot of 0 ends the trace (ZeroPivot); so does one smaller than
// 1e-10 times the largest absolute element of the matrix (NearSingular), so
// that the verdict does not depend on the units of the matrix. A value that
// leaves the decimal range ends it where that happens (OutOfRange), with the
// steps up to there; an element of the matrix too small for the decimal
// places (it would be 0) ends it before the first tableau (BelowRange). A
// completed elimination whose check product deviates from the identity by
// more than 0.001 is InaccurateCheck: the steps and the check are there, but
// no inverse is handed out.
//
// These ends are limits of the steps, which keep the numbers as typed and
// within 28 decimal places; they do not decide whether the matrix is
// singular. Whenever the trace ends before its last step, the suite's
// inversion, which scales every row and column first, is asked as well:
// invertedWithoutSteps says whether it inverts the matrix (diag(1e-39, 1)
// and diag(1e39, 1) it does), so that the text can say so.
#include <Eigen/Core>
#include <cstdint>
#include <vector>

#include "num/core/decimal.h"
#include "num/core/numeric_status.h"

namespace tav {

struct DecimalTable {
  int rows = 0, cols = 0;
  std::vector<Decimal> cells;  // row by row
  Decimal& at(int i, int j) { return cells[static_cast<size_t>(i) * cols + j]; }
  const Decimal& at(int i, int j) const { return cells[static_cast<size_t>(i) * cols + j]; }
  static DecimalTable Zero(int rows, int cols) {
    return {rows, cols, std::vector<Decimal>(static_cast<size_t>(rows) * cols)};
  }
};

enum class GaussJordanStepKind {
  Pivot,            // names the pivot of column k; no tableau
  SupportAdd,       // row `row` added to row k
  SupportSubtract,  // row `row` subtracted from row k
  Divide,           // row k divided by the pivot; the determinant changes
  Eliminate,        // element (row, k) times row k subtracted from row `row`
};

struct GaussJordanStep {
  GaussJordanStepKind kind = GaussJordanStepKind::Pivot;
  int k = 0;                        // the pivot's row and column, from 0
  int row = 0;                      // the other row of the operation, from 0
  DecimalTable tableau;             // the tableau after the operation (not for Pivot)
  Decimal pivot;                    // Divide only
  double previousDet = 1, det = 1;  // Divide only
};

enum class GaussJordanEnd { Completed, InaccurateCheck, NearSingular, ZeroPivot, OutOfRange, BelowRange };

struct [[nodiscard]] GaussJordanTraceResult {
  int n = 0;
  DecimalTable start;  // [A | I]; empty when A does not fit the decimal range (OutOfRange, BelowRange)
  double unheld = 0;   // BelowRange: the element the decimal places would hold as 0
  std::vector<GaussJordanStep> steps;
  GaussJordanEnd end = GaussJordanEnd::OutOfRange;
  double pivotTolerance = 1e-10;  // the smallest pivot accepted, 1e-10 times the matrix's scale
  DecimalTable inverse;           // Completed and InaccurateCheck
  DecimalTable check;             // A times the inverse, likewise
  Decimal maxDeviation;           // the largest deviation of check from the identity
  // The product of the pivots, in doubles: it passes the decimal range long
  // before the tableau does (a 3 x 3 matrix of elements near 1e12).
  double det = 1;
  Eigen::MatrixXd inverseDoubles;  // only when Completed
  NumericStatus status = NumericStatus::InvalidInput;
  // The calculator's two flags: status 1 and singular 0 only when Completed.
  double statusValue = 0;
  int16_t singular = 1;
  // Ended before the last step (NearSingular, ZeroPivot, OutOfRange,
  // BelowRange) while the suite's inversion inverts the matrix.
  bool invertedWithoutSteps = false;
};

// The largest deviation of the check product that still counts as an inverse.
inline constexpr double kGaussJordanCheckLimit = 0.001;

// A square, finite matrix of order 1 or more; order 1 is inverted in doubles
// without steps. Anything else gives InvalidInput.
GaussJordanTraceResult GaussJordanTrace(const Eigen::Ref<const Eigen::MatrixXd>& A);

}  // namespace tav
