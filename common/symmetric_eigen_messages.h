#pragma once
// The messages the suite shows when its eigen or Cholesky routines fail, for
// the programs that keep showing them. The routines themselves only report a
// status; these wrappers run them and show the message on failure.
#include "num/linalg/symmetric_eigen.h"

namespace tav {

inline constexpr char kEigenSweepWarning[] = "Warning: Number of iterations exceeds 50, which should never happen.";
inline constexpr char kEigenSweepWarningTitle[] = "Computation of eigenvalues and eigenvectors";
inline constexpr char kLLFailureMessage[] = "LL decomposition of a symmetric matrix failed due to near-singularity";

// SymmetricEigen; on NoConvergence the warning (OK only), then the values reached.
SymmetricEigenResult SymmetricEigenWithWarning(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                               SymmetricEigenOptions options = {});

// GeneralizedEigen; the same warning once when either eigen decomposition
// did not converge.
GeneralizedEigenResult GeneralizedEigenWithWarning(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                                   const Eigen::Ref<const Eigen::MatrixXd>& B,
                                                   SymmetricEigenOptions options = {});

// LLDecomposition; on a failed pivot the message, titled with the running
// program's file name.
LLDecompositionResult LLDecompositionWithMessage(const Eigen::Ref<const Eigen::MatrixXd>& A);

}  // namespace tav
