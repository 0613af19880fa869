// BOXPICK: the orders of the ARMA part of an ARIMA model chosen by the
// Akaike, Hannan-Quinn and Schwarz criteria over every sub-model of a
// maximal specification, each estimated by conditional least squares.
#include "forms/wallpaper.h"
#include "timeseries/boxpick/boxpick_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterBoxpickForms;
  setup.start = tav::StartBoxpick;
  setup.startInSession = tav::StartBoxpickSession;
  return tav::RunModule(argc, argv, setup);
}
