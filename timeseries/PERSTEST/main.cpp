// PERSTEST: unit root and stationarity tests on one time series, chosen
// family by family from a menu, each with its critical values and decision.
#include "forms/wallpaper.h"
#include "timeseries/unitroot/unitroot_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterPerstestForms;
  setup.start = tav::StartPerstest;
  setup.startInSession = tav::StartPerstestSession;
  return tav::RunModule(argc, argv, setup);
}
