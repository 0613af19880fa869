// VOLFIT: a GARCH model of one series around a constant mean, estimated by
// maximum likelihood, with its own what-next menu.
#include "forms/wallpaper.h"
#include "timeseries/garch/garch_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "GARCH0";
  setup.registerForms = tav::RegisterVolfitForms;
  setup.start = tav::StartVolfit;
  setup.startInSession = tav::StartVolfitSession;
  return tav::RunModule(argc, argv, setup);
}
