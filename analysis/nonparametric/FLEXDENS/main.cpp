// FLEXDENS: the density of one or two variables by the SMINK method.
#include "analysis/nonparametric/density/density_forms.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterDensityForms;
  setup.start = tav::StartDensityProgram;
  setup.minimizeForTour = true;
  return tav::RunModule(argc, argv, setup);
}
