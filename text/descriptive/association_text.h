#pragma once
// The session text of the moment, variance and correlation matrices: the
// variables, the chosen range, the means and standard errors, and each matrix
// with its eigenvalues, orthogonal eigenvectors and standardized eigenvectors.
// Lines end in CR LF.
#include <array>
#include <string>
#include <vector>

#include "num/descriptive/summary_statistics.h"
#include "num/linalg/symmetric_eigen.h"

namespace tav {

// The number text of the matrices: "0.00000000E+00" or, in fixed notation,
// up to ten decimals without a trailing point.
std::string MatrixNumberText(double value, bool fixedNotation);

// One matrix block: an empty line, the title, the rows, the eigenvalues and
// both eigenvector matrices. kind 0 second moments, 1 variances, 2 correlations.
std::string MatrixWithEigenText(int kind, const Eigen::Ref<const Eigen::MatrixXd>& matrix,
                                const SymmetricEigenResult& eigen, bool fixedNotation);

struct AssociationInput {
  std::vector<std::string> names;
  std::array<std::string, 2> rangeLines;  // first and last chosen observation
  MomentMatrices matrices;
  // Of the moment, variance and correlation matrices; one is not read when
  // its matrix is beyond range or the correlations cannot be computed.
  std::array<SymmetricEigenResult, 3> eigen;
  bool fixedNotation = false;
};

// The whole text. With fewer than two complete observations the matrices are
// replaced by a line that says so, and so is a matrix beyond the range of
// doubles (its eigenvalues are not read).
std::string AssociationText(const AssociationInput& in);

}  // namespace tav
