// HAZFITB: proportional hazard models of interval-censored durations, given
// as bracket dummies, estimated by simplex maximum likelihood in two stages.
#include "forms/wallpaper.h"
#include "regression/duration/hazard_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterHazardForms;
  setup.start = tav::StartHazfitB;
  setup.startInSession = tav::StartHazardSession;
  setup.selection.waitTitleWhileLoading = true;
  return tav::RunModule(argc, argv, setup);
}
