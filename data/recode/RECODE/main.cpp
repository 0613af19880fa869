// RECODE: appends new variables computed from those of the current data set
// (transformations of one variable, a formula, time-series operations, the
// constant, the trend and seasonal dummies).
#include "data/recode/recode_forms.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "IRECODE";
  setup.registerForms = [] { tav::RegisterRecodeForms(); };
  // The missing-value code goes into the data set with the first variable
  // appended, not when a selection is made.
  setup.selection.keepsDataSetUnchanged = true;
  return tav::RunModule(argc, argv, setup);
}
