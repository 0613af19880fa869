// CROSSTAB: the selected variables written out as plain data, to read in the
// desktop's programs for text and CSV files.
#include "analysis/descriptive/CROSSTAB/crosstab_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterCrossTabForms;
  setup.start = tav::StartCrossTab;
  setup.selection.acceptsNoCommonObservation = true;
  return tav::RunModule(argc, argv, setup);
}
