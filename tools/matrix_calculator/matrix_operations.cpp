/*
 * Turns an operation and one or two stored matrices into a named result or a refusal. The text of
 * an operation doubles as its key: one function writes it and another finds the operation again by
 * comparing it. OfferedOperations looks at the whole store, so ApplyMatrixOperation checks the
 * chosen operands again before it calculates. Successful results are built by Result, which
 * refuses values that are not finite. Result names are composed from the operands' names,
 * bracketed where a sign would otherwise bind to only part of a name.
 */
#include "tools/matrix_calculator/matrix_operations.h"

#include <array>

#include "num/linalg/matrix_calculator.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

// OperationFromText searches only this array, so an operation missing here could be shown but not
// found again. With the size fixed at 13, a shorter list would still compile, its last places
// filled with the enumerator of value 0, Transpose.
constexpr std::array<MatrixOperation, 13> kAll = {MatrixOperation::Transpose,
                                                  MatrixOperation::TimesTranspose,
                                                  MatrixOperation::TransposeTimes,
                                                  MatrixOperation::Square,
                                                  MatrixOperation::Trace,
                                                  MatrixOperation::Inverse,
                                                  MatrixOperation::Determinant,
                                                  MatrixOperation::Eigenvalues,
                                                  MatrixOperation::Eigenvectors,
                                                  MatrixOperation::Diagonal,
                                                  MatrixOperation::Sum,
                                                  MatrixOperation::Difference,
                                                  MatrixOperation::Product};

MatrixOperationOutcome Refused(const char* message) { return {false, message, {}}; }

// The check catches NaN as well as infinity: squaring a 1 x 1 matrix holding 1e200 overflows and
// is refused here, so the arithmetic before it needs no overflow test of its own.
MatrixOperationOutcome Result(std::string name, Eigen::MatrixXd values) {
  if (!values.allFinite()) return Refused(kOutOfRange);
  return {true, {}, {std::move(name), std::move(values)}};
}

// The function form of a name: "trace(A)", or "trace(X')" when the name
// was bracketed already.
std::string FunctionName(const char* word, const std::string& bracketed, bool added) {
  // Only brackets that were added serve as the call's own. A name stored as "(A+B)" comes with
  // added false and gives "trace((A+B))".
  return added ? word + bracketed : std::string(word) + "(" + bracketed + ")";
}

// Trace and determinant are stored as 1 x 1 matrices, so they pass through the same finite check
// as the rest.
Eigen::MatrixXd OneByOne(double v) { return Eigen::MatrixXd::Constant(1, 1, v); }

}  // namespace

// The texts must stay distinct, because OperationFromText returns the first operation whose text
// matches.
std::string OperationText(MatrixOperation op) {
  switch (op) {
    case MatrixOperation::Transpose:
      return "A'";
    case MatrixOperation::TimesTranspose:
      return "AA'";
    case MatrixOperation::TransposeTimes:
      return "A'A";
    case MatrixOperation::Square:
      return "A^2";
    case MatrixOperation::Trace:
      return "trace(A)";
    case MatrixOperation::Inverse:
      return "A^-1";
    case MatrixOperation::Determinant:
      return "det(A)";
    case MatrixOperation::Eigenvalues:
      return "Eigenvalues(A)";
    case MatrixOperation::Eigenvectors:
      return "Eigenvectors(A)";
    case MatrixOperation::Diagonal:
      return "diag(A)";
    case MatrixOperation::Sum:
      return "A+B";
    case MatrixOperation::Difference:
      return "A-B";
    case MatrixOperation::Product:
      return "AB";
  }
  // Reached only for a value that is none of the enumerators.
  return {};
}

// The comparison is exact: "A+B" gives Sum, while "A + B" gives nullopt.
std::optional<MatrixOperation> OperationFromText(const std::string& text) {
  for (MatrixOperation op : kAll)
    if (OperationText(op) == text) return op;
  return std::nullopt;
}

bool TakesTwoMatrices(MatrixOperation op) {
  return op == MatrixOperation::Sum || op == MatrixOperation::Difference || op == MatrixOperation::Product;
}

// Each flag means that some matrix qualifies, not all of them. With a 3 x 3 and a 2 x 3 matrix in
// the store Inverse is offered, and choosing the 2 x 3 one is refused later with kNotSquare. Two
// matrices of any shape are enough for Sum, Difference and Product.
std::vector<MatrixOperation> OfferedOperations(const std::vector<StoredMatrix>& store) {
  bool square = false, symmetric = false, vector = false;
  for (const StoredMatrix& m : store) {
    if (IsSquareMatrix(m.values)) {
      square = true;
      if (IsSymmetricMatrix(m.values)) symmetric = true;
    }
    if (IsVectorMatrix(m.values)) vector = true;
  }
  std::vector<MatrixOperation> ops = {MatrixOperation::Transpose, MatrixOperation::TimesTranspose,
                                      MatrixOperation::TransposeTimes};
  if (square)
    ops.insert(ops.end(), {MatrixOperation::Square, MatrixOperation::Trace, MatrixOperation::Inverse,
                           MatrixOperation::Determinant});
  if (square && symmetric) ops.insert(ops.end(), {MatrixOperation::Eigenvalues, MatrixOperation::Eigenvectors});
  if (vector) ops.push_back(MatrixOperation::Diagonal);
  if (store.size() >= 2)
    ops.insert(ops.end(), {MatrixOperation::Sum, MatrixOperation::Difference, MatrixOperation::Product});
  return ops;
}

std::string BracketMatrixName(const std::string& name, bool& added) {
  // The search runs on the untrimmed name, so "A " would come back as "(A)"; the callers here trim
  // first.
  added = name.find_first_of(" ^'+-.") != std::string::npos;
  const std::string trimmed(TrimBlanks(name));
  // The length test must come first: front() and back() need a non-empty string, and a lone "(" is
  // no enclosed name.
  if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')') added = false;
  return added ? "(" + trimmed + ")" : trimmed;
}

// Shapes are tested before any arithmetic that depends on them. B is ignored by the operations on
// one matrix; where it is needed, a null pointer is refused like a shape that does not fit.
MatrixOperationOutcome ApplyMatrixOperation(MatrixOperation op, const StoredMatrix& A, const StoredMatrix* B) {
  bool added = false;
  const std::string N(TrimBlanks(A.name));
  const std::string NA = BracketMatrixName(N, added);
  const Eigen::MatrixXd& a = A.values;
  const bool square = IsSquareMatrix(a);
  switch (op) {
    case MatrixOperation::Transpose:
      return Result(NA + "'", TransposeMatrix(a));
    case MatrixOperation::TimesTranspose:
      // Names made here can be operands later: "A.A'" holds a point and an apostrophe, so its
      // inverse is named "(A.A')^-1".
      return Result(NA + "." + NA + "'", MatrixTimesTranspose(a));
    case MatrixOperation::TransposeTimes:
      return Result(NA + "'" + NA, TransposeTimesMatrix(a));
    case MatrixOperation::Square:
      if (!square) return Refused(kNotSquare);
      return Result(NA + "^2", MultiplyMatrices(a, a));
    case MatrixOperation::Trace:
      if (!square) return Refused(kNotSquare);
      return Result(FunctionName("trace", NA, added), OneByOne(MatrixTrace(a)));
    case MatrixOperation::Inverse: {
      if (!square) return Refused(kNotSquare);
      const MatrixInversionResult inv = InvertMatrix(a);
      // An inverse that overflows also arrives with singular set to 1; only failure tells the two
      // apart, so the message is chosen from it.
      if (inv.singular == 1)
        return Refused(inv.failure == InversionFailure::InverseOverflow ? kInverseOverflow : kSingular);
      return Result(NA + "^-1", inv.inverse);
    }
    case MatrixOperation::Determinant: {
      if (!square) return Refused(kNotSquare);
      const MatrixDeterminantResult det = MatrixDeterminantChecked(a);
      // Tested before Result, whose finite check would let a value that has sunk to 0 through. The
      // determinant of diag(1e-200, 1e-200) is 1e-400, smaller than any positive double.
      if (det.belowRange) return Refused(kBelowRange);
      MatrixOperationOutcome r = Result(FunctionName("det", NA, added), OneByOne(det.value));
      // Set whether or not Result accepted the value, so ok has to be looked at first.
      r.inversionRefused = det.inversionRefused;
      return r;
    }
    case MatrixOperation::Eigenvalues:
    case MatrixOperation::Eigenvectors: {
      if (!square) return Refused(kNotSquare);
      if (!IsSymmetricMatrix(a)) return Refused(kNotSymmetric);
      const SymmetricEigenResult e = SymmetricEigen(a);
      MatrixOperationOutcome r = op == MatrixOperation::Eigenvalues
                                     ? Result(FunctionName("Eigenvalues", NA, added), e.d.transpose())
                                     : Result(FunctionName("Eigenvectors", NA, added), e.V);
      r.eigenNotConverged = e.status == NumericStatus::NoConvergence;
      return r;
    }
    case MatrixOperation::Diagonal:
      if (!IsVectorMatrix(a)) return Refused(kNotVector);
      return Result(FunctionName("diag", NA, added), DiagonalFromVector(a));
    case MatrixOperation::Sum:
    case MatrixOperation::Difference:
    case MatrixOperation::Product: {
      if (B == nullptr) return Refused(kNotConformable);
      bool addedB = false;
      const std::string NB = BracketMatrixName(std::string(TrimBlanks(B->name)), addedB);
      const Eigen::MatrixXd& b = B->values;
      // Product comes before the equal-shape test because its rule differs: a 2 x 3 by a 3 x 4
      // matrix is a valid product, giving 2 x 4, but could not be added.
      if (op == MatrixOperation::Product) {
        if (a.cols() != b.rows()) return Refused(kNotConformable);
        return Result(NA + "." + NB, MultiplyMatrices(a, b));
      }
      if (a.rows() != b.rows() || a.cols() != b.cols()) return Refused(kNotConformable);
      // The parentheses keep the name whole in later operations: BracketMatrixName finds "(A+B)"
      // enclosed already, and its transpose becomes "(A+B)'".
      if (op == MatrixOperation::Sum) return Result("(" + NA + "+" + NB + ")", AddMatrices(a, b));
      return Result("(" + NA + "-" + NB + ")", AddMatrices(a, -b));
    }
  }
  return Refused(kNotSquare);
}

// A completed trace is stored under the same name the plain inversion would give, and still passes
// the finite check.
MatrixOperationOutcome InverseFromTrace(const StoredMatrix& A, const GaussJordanTraceResult& trace) {
  switch (trace.end) {
    case GaussJordanEnd::Completed: {
      bool added = false;
      return Result(BracketMatrixName(std::string(TrimBlanks(A.name)), added) + "^-1", trace.inverseDoubles);
    }
    // Final: an inaccurate check does not fall back on the plain inversion, unlike the four ends
    // below.
    case GaussJordanEnd::InaccurateCheck:
      return Refused(kInaccurate);
    case GaussJordanEnd::OutOfRange:
    case GaussJordanEnd::BelowRange:
    case GaussJordanEnd::NearSingular:
    case GaussJordanEnd::ZeroPivot:
      break;
  }
  // The steps' own limits ended them: the inversion without steps says what
  // the matrix is, and stores its inverse when it has one.
  return ApplyMatrixOperation(MatrixOperation::Inverse, A);
}

}  // namespace tav
