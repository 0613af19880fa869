// CATFIT: logit, probit, Poisson, negative binomial, binomial, ordered and
// multinomial logit models of a discrete dependent variable.
#include "forms/wallpaper.h"
#include "regression/discrete/catfit_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterCatfitForms;
  setup.start = tav::StartCatfit;
  setup.startInSession = tav::StartCatfitSession;
  setup.selection.yAdvice = tav::YAdvice::DiscreteChoice;
  return tav::RunModule(argc, argv, setup);
}
