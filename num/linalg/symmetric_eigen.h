#pragma once
// Dense routines for the small symmetric matrices of the multivariate
// programs: eigenvalues and eigenvectors by the threshold cyclic Jacobi
// method, the generalized problem A x = lambda B x, real powers from an eigen
// decomposition, Crout's L D U decomposition and the Cholesky factor.
//
// Indexing: the suite's routines count rows and columns from 1; here every
// matrix and vector is an Eigen object counted from 0, and the order n is the
// size of the matrix. Element (i, j) here is element (i + 1, j + 1) there.
//
// Arithmetic is written out in a fixed order (sums from 0 over k in
// ascending order), not left to Eigen's products, so results do not depend on
// the vectorization Eigen happens to use.
#include "num/core/numeric_status.h"

#include <Eigen/Core>
#include <cstdint>

namespace tav {

struct SymmetricEigenOptions {
  int maxSweeps = 50;  // the suite's limit; plenty for the small matrices it meets
};

struct [[nodiscard]] SymmetricEigenResult {
  Eigen::VectorXd d;  // eigenvalues, largest first (signed order); equal ones keep their order
  Eigen::MatrixXd V;  // orthonormal eigenvectors, column k belongs to d(k)
  NumericStatus status = NumericStatus::InvalidInput;
  int sweeps = 0;  // Jacobi sweeps carried out
};

// Only the diagonal and the elements above it are read. When maxSweeps
// sweeps have not brought every off-diagonal element to exactly 0, the status
// is NoConvergence and d, V are the sorted values reached. An empty,
// non-square or non-finite matrix gives InvalidInput.
SymmetricEigenResult SymmetricEigen(const Eigen::Ref<const Eigen::MatrixXd>& A, SymmetricEigenOptions options = {});

struct [[nodiscard]] GeneralizedEigenResult {
  Eigen::VectorXd lambda;  // eigenvalues of A x = lambda B x, largest first
  Eigen::MatrixXd V;       // column k is x_k, scaled so that its largest component (by size) is 1
  NumericStatus status = NumericStatus::InvalidInput;
  int sweeps = 0;  // Jacobi sweeps of both eigen decompositions
};

// A symmetric (both triangles are used), B symmetric positive definite (its
// upper triangle is used). Works through C = B^(-1/2) A B^(-1/2), so the
// eigenvectors are not normalized with respect to B. A B with an eigenvalue
// <= 0 gives InvalidInput; a Jacobi run that does not converge gives
// NoConvergence with the values reached.
GeneralizedEigenResult GeneralizedEigen(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                        const Eigen::Ref<const Eigen::MatrixXd>& B, SymmetricEigenOptions options = {});

struct [[nodiscard]] MatrixPowerResult {
  Eigen::MatrixXd P;
  NumericStatus status = NumericStatus::InvalidInput;
};

// P = V diag(lambda_k^power) V'. V and lambda are taken as they come (no check
// that they form an eigen decomposition). An eigenvalue that has no such real
// power (negative with a fractional power, zero with a negative one) gives
// InvalidInput, with P as computed.
MatrixPowerResult SymmetricMatrixPower(double power, const Eigen::Ref<const Eigen::MatrixXd>& V,
                                       const Eigen::Ref<const Eigen::VectorXd>& lambda);

struct [[nodiscard]] DecompositionResult {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue on a failed pivot
  int16_t fail = 0;                                    // the suite's flag: 0 success, 1 failed pivot
  int pivotColumn = -1;                                // the column (from 0) whose pivot failed, -1 when none did
};

// Crout's method without pivoting, in place: afterwards the unit lower
// triangular L lies below the diagonal, D on it and the unit upper triangular
// U above it, with the input M = L D U (U = L' for a symmetric M). An exactly
// zero pivot stops the work at once (fail = 1, M partly decomposed); small
// pivots are accepted.
DecompositionResult LDUDecomposition(Eigen::Ref<Eigen::MatrixXd> M);

struct [[nodiscard]] LLDecompositionResult {
  Eigen::MatrixXd L;  // lower triangular with L L' = A; on failure as the L D U step left it
  NumericStatus status = NumericStatus::InvalidInput;
  int16_t fail = 0;
  int pivotColumn = -1;
};

// The Cholesky factor through LDUDecomposition. A zero pivot fails as there;
// a negative pivot (A not positive definite) fails the same way, since its
// square root does not exist.
LLDecompositionResult LLDecomposition(const Eigen::Ref<const Eigen::MatrixXd>& A);

}  // namespace tav
