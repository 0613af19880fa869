// QUANTILE: a regression quantile for a quantile index of 1 to 99 percent,
// its variance from a kernel estimate of the error density at zero, and the
// plot of that density.
#include "forms/wallpaper.h"
#include "regression/quantile/QUANTILE/start_quantile.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterQuantileForms;
  setup.start = tav::StartQuantile;
  setup.startInSession = tav::StartQuantileSession;
  return tav::RunModule(argc, argv, setup);
}
