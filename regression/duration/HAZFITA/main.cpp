// HAZFITA: proportional hazard models of right-censored durations,
// estimated by simplex maximum likelihood in two stages.
#include "forms/wallpaper.h"
#include "regression/duration/hazard_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterHazardForms;
  setup.start = tav::StartHazfitA;
  setup.startInSession = tav::StartHazardSession;
  return tav::RunModule(argc, argv, setup);
}
