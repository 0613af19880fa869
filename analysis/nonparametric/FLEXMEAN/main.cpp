// FLEXMEAN: the regression function of Y on one or two X by the SMINK method.
#include "analysis/nonparametric/FLEXMEAN/flexmean_forms.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterFlexmeanForms;
  setup.start = tav::StartFlexmean;
  setup.minimizeForTour = true;
  return tav::RunModule(argc, argv, setup);
}
