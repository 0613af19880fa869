// LINFIT: ordinary least squares on the model the shared forms specify.
#include "files/model_files.h"
#include "forms/wallpaper.h"
#include "regression/LINFIT/estimate_ols.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterLeastSquaresForms;
  setup.start = tav::StartLeastSquares;
  setup.startInSession = tav::StartLeastSquaresSession;
  setup.selection.bivariateAtNoviceLevel = true;
  setup.minimizeForTour = true;
  setup.model.displaySwitches = true;
  setup.model.modelFileName = tav::kModelProgramFile;
  return tav::RunModule(argc, argv, setup);
}
