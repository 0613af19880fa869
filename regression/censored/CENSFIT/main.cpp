// CENSFIT: the Tobit model, a linear regression whose dependent variable is
// censored at zero, by maximum likelihood.
#include "forms/wallpaper.h"
#include "regression/censored/censfit_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterCensfitForms;
  setup.start = tav::StartCensfit;
  setup.startInSession = tav::StartCensfitSession;
  setup.selection.yAdvice = tav::YAdvice::Tobit;
  return tav::RunModule(argc, argv, setup);
}
