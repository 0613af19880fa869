// ARRANGE: sorts the variables of the current data set by name, keeping
// together those whose names contain a chosen text.
#include "data/editing/ARRANGE/arrange_forms.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "Reorder";
  setup.registerForms = tav::RegisterArrangeForms;
  return tav::RunModule(argc, argv, setup);
}
