#pragma once
// The nonlinear GMM program's own forms: CURVMOM1, the choice of the moment
// conditions and their instruments, and CURVMOMHelp, the builder's help on
// moment conditions.
namespace tav {

void RegisterMomentSelectionForm();
void RegisterMomentHelpForm();

}  // namespace tav
