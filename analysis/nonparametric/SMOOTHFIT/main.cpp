// SMOOTHFIT: the regression function of one Y on one or two X by kernel
// regression, with the bandwidth constant chosen by cross-validation.
#include "analysis/nonparametric/SMOOTHFIT/smoothfit_forms.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterSmoothfitForms;
  setup.start = tav::StartSmoothfit;
  setup.minimizeForTour = true;
  return tav::RunModule(argc, argv, setup);
}
