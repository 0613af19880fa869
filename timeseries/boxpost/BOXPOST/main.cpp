// BOXPOST: the last least-squares or nonlinear least-squares model
// re-estimated with seasonal ARMA errors, handed back to the
// post-estimation menu.
#include "forms/wallpaper.h"
#include "timeseries/boxpost/boxpost_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SARMAE1";
  setup.registerForms = tav::RegisterBoxpostForms;
  setup.start = tav::StartBoxpost;
  setup.startInSession = tav::StartBoxpostSession;
  return tav::RunModule(argc, argv, setup);
}
