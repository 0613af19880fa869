// CURVMOM: nonlinear GMM estimation of conditional moment restrictions
// E[X(j)|b,Z] = 0 whose moment functions the user builds from the menu of
// transformations, with instruments among the selected variables.
#include "regression/CURVMOM/moment_forms.h"
#include "regression/nonlinear/moment_model.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup = tav::MomentProgramSetup();
  setup.registerForms = [shared = setup.registerForms] {
    shared();
    tav::RegisterMomentSelectionForm();
    tav::RegisterMomentHelpForm();
  };
  setup.selection.acceptYInfoAtOnce = true;
  return tav::RunModule(argc, argv, setup);
}
