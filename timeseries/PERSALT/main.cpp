// PERSALT: the test of a time series for complex-conjugate unit roots at
// cycles chosen on its standardized periodogram, and the tests of the
// stationary AR(p) hypothesis at the same cycles.
#include "forms/wallpaper.h"
#include "timeseries/persalt/persalt_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterPersaltForms;
  setup.start = tav::StartPersalt;
  return tav::RunModule(argc, argv, setup);
}
