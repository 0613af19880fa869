// SELFIT: Heckman's sample selection model, by a probit first step, the
// two-step estimates and full-information maximum likelihood.
#include "forms/wallpaper.h"
#include "regression/selection/selfit_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterSelfitForms;
  setup.start = tav::StartSelfit;
  setup.startInSession = tav::StartSelfitSession;
  return tav::RunModule(argc, argv, setup);
}
