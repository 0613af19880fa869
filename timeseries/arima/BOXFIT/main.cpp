// BOXFIT: regressions with multiplicative seasonal ARMA errors of one time
// series, estimated by conditional least squares, with their forecasts.
#include "forms/wallpaper.h"
#include "timeseries/arima/boxfit_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterBoxfitForms;
  setup.start = tav::StartBoxfit;
  setup.startInSession = tav::StartBoxfitSession;
  return tav::RunModule(argc, argv, setup);
}
