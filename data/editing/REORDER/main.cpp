// REORDER: sorts the observations of a cross-section data set by one
// variable, or moves a block of them to the end of the data set.
#include "data/editing/REORDER/reorder_forms.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "Reorder";
  setup.registerForms = [] { tav::ui::RegisterForm("Reorder", tav::MakeReorder); };
  return tav::RunModule(argc, argv, setup);
}
