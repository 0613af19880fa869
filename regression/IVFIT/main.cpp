// IVFIT: two-stage least squares on the model the shared forms specify.
#include "forms/wallpaper.h"
#include "regression/IVFIT/start_2sls.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterTwoStageForms;
  setup.start = tav::StartTwoStageLeastSquares;
  setup.startInSession = tav::StartTwoStageSession;
  return tav::RunModule(argc, argv, setup);
}
