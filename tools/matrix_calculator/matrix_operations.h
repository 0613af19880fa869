#pragma once
// The calculator's thirteen operations on stored matrices: which ones the
// store offers, the checks each makes on its operands, the name of its
// result and the result itself, computed by num/linalg/matrix_calculator.h.
// Results keep the precision of the arithmetic: nothing is rounded.
#include <optional>
#include <string>
#include <vector>

#include "files/matrix_store.h"
#include "num/linalg/gauss_jordan_trace.h"

namespace tav {

enum class MatrixOperation {
  Transpose,       // A'
  TimesTranspose,  // AA'
  TransposeTimes,  // A'A
  Square,          // A^2
  Trace,           // trace(A)
  Inverse,         // A^-1
  Determinant,     // det(A)
  Eigenvalues,     // Eigenvalues(A)
  Eigenvectors,    // Eigenvectors(A)
  Diagonal,        // diag(A)
  Sum,             // A+B
  Difference,      // A-B
  Product,         // AB
};

// The text of the operation list ("A'", "AA'", ..., "AB").
std::string OperationText(MatrixOperation op);
std::optional<MatrixOperation> OperationFromText(const std::string& text);
bool TakesTwoMatrices(MatrixOperation op);

// The operations offered for the matrices of the store, in list order: the
// three always, the square ones when a matrix is square, the eigen ones
// when one is symmetric, diag when one is a vector, the three on two
// matrices when there are two or more.
std::vector<MatrixOperation> OfferedOperations(const std::vector<StoredMatrix>& store);

// The name in parentheses when it holds a blank or one of ^ ' + - . and is
// not already enclosed; added says whether they were added.
std::string BracketMatrixName(const std::string& name, bool& added);

struct [[nodiscard]] MatrixOperationOutcome {
  bool ok = false;
  std::string message;  // when not ok: the caption of the title label (leading blank)
  StoredMatrix result;
  // The eigen operations: the Jacobi sweeps ran out before the matrix was
  // diagonal; the result holds the values reached, and the form warns.
  bool eigenNotConverged = false;
  // det(A) of a matrix whose inversion is refused as (near) singular: the
  // determinant is stored all the same, and the form says why A^-1 would
  // be refused. Not for an inverse refused only for overflowing the doubles
  // (1e-310 times a well-conditioned matrix): that matrix is not singular.
  bool inversionRefused = false;
};

// The checks and the operation; B only for the operations on two matrices.
// The inverse here is the silent one, refused when the suite's inversion
// finds the matrix singular relative to its scale.
MatrixOperationOutcome ApplyMatrixOperation(MatrixOperation op, const StoredMatrix& A, const StoredMatrix* B = nullptr);

// The inverse a step-by-step inversion gave: stored when the trace
// completed and its check was within bounds. Where the steps ended at a
// limit of their own (a pivot too small for them, a number beyond their
// decimal range), the plain inversion's outcome: its inverse, or its
// refusal.
MatrixOperationOutcome InverseFromTrace(const StoredMatrix& A, const GaussJordanTraceResult& trace);

// The messages of the refused operations.
inline constexpr const char* kNotSquare = " Chosen matrix is not square!";
inline constexpr const char* kNotSymmetric = " Chosen matrix is not symmetric!";
inline constexpr const char* kNotVector = " Chosen item is not a vector";
inline constexpr const char* kSingular = " Chosen matrix is (near) singular!";
// A matrix of tiny elements that is not singular relative to its scale,
// whose inverse lies beyond the largest double (diag(1E-310, 1)).
inline constexpr const char* kInverseOverflow = " The inverse overflows: it is too large to be stored!";
inline constexpr const char* kNotConformable = " Matrices A and B are not conformable!";
inline constexpr const char* kOutOfRange = " The result is too large to be stored!";
inline constexpr const char* kBelowRange = " The determinant is not 0 but too small to be stored!";
inline constexpr const char* kInaccurate = " The inversion was not accurate enough; nothing was stored!";
// The note on the determinant of such a matrix, and its title.
inline constexpr const char* kDeterminantOfSingular =
    "The matrix is (near) singular relative to its scale, so its inversion is refused. Its determinant is the "
    "product of the pivots of the elimination all the same, and it is stored as computed.";
inline constexpr const char* kDeterminantOfSingularTitle = "Determinant";

}  // namespace tav
