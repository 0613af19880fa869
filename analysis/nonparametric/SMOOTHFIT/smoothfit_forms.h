#pragma once
// The forms of the kernel regression program SMOOTHFIT after the shared
// selection of the variables, the observations and Y: the variables form
// KREGVAR, the bandwidth options KREGOPT with the fit and the
// cross-validation of the bandwidth constant, and the plot range KREGOPT2,
// which hands the regression function of one X to the regression plot and
// that of two X to the surface viewer.
namespace tav {

void RegisterSmoothfitForms();
// The selection settings, before the frame loads; the restart of the
// selection sets them again.
void StartSmoothfit();

}  // namespace tav
