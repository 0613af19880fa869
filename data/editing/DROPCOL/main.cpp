// DROPCOL: deletes the chosen variables from the current data set.
#include "data/editing/DROPCOL/dropcol_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterDropColForms;
  setup.start = tav::StartDropCol;
  // The choice may hold variables without a common observation, and the
  // data set gets no missing-value code from it: none is added.
  setup.selection.acceptsNoCommonObservation = true;
  return tav::RunModule(argc, argv, setup);
}
