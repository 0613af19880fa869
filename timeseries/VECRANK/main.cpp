// VECRANK: Johansen's analysis of a vector error-correction model of two to
// five series: the deterministic part, the order, the tests of the number of
// cointegrating vectors and the estimates for a chosen number.
#include "forms/wallpaper.h"
#include "timeseries/vecm/vecm_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterVecrankForms;
  setup.start = tav::StartVecrank;
  setup.startInSession = tav::StartVecrankSession;
  return tav::RunModule(argc, argv, setup);
}
