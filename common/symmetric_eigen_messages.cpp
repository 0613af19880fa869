#include "common/symmetric_eigen_messages.h"

#include "common/dialogs.h"
#include "common/session.h"

namespace tav {

SymmetricEigenResult SymmetricEigenWithWarning(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                               SymmetricEigenOptions options) {
  SymmetricEigenResult result = SymmetricEigen(A, options);
  if (result.status == NumericStatus::NoConvergence) ShowMessage(kEigenSweepWarning, 0, kEigenSweepWarningTitle);
  return result;
}

GeneralizedEigenResult GeneralizedEigenWithWarning(const Eigen::Ref<const Eigen::MatrixXd>& A,
                                                   const Eigen::Ref<const Eigen::MatrixXd>& B,
                                                   SymmetricEigenOptions options) {
  GeneralizedEigenResult result = GeneralizedEigen(A, B, options);
  if (result.status == NumericStatus::NoConvergence) ShowMessage(kEigenSweepWarning, 0, kEigenSweepWarningTitle);
  return result;
}

LLDecompositionResult LLDecompositionWithMessage(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  LLDecompositionResult result = LLDecomposition(A);
  if (result.fail == 1) ShowMessage(kLLFailureMessage, 0, ProgramFileName());
  return result;
}

}  // namespace tav
