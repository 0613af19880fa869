// MOMFIT: two-step GMM of systems of linear equations with zero
// restrictions, common parameters and instruments chosen per equation.
#include "forms/wallpaper.h"
#include "regression/MOMFIT/start_momfit.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterMomfitForms;
  setup.start = tav::StartMomfit;
  setup.startInSession = tav::StartMomfitSession;
  setup.model.interceptByDefault = false;
  return tav::RunModule(argc, argv, setup);
}
