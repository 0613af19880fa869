// MULTIPRED: a vector autoregression of two or more series, specified and
// estimated with the VAR program's forms, forecast one step ahead and
// recursively over the observations after its sample.
#include "forms/wallpaper.h"
#include "timeseries/var/var_forecast_forms.h"
#include "timeseries/var/var_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterMultidynForms;
  setup.start = tav::StartMultipred;
  setup.startInSession = tav::StartMultidynSession;
  return tav::RunModule(argc, argv, setup);
}
