// RELABEL: gives variables of the current data set new names, one at a time.
#include "data/editing/RELABEL/relabel_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "IRenameVariable";
  setup.registerForms = tav::RegisterRelabelForms;
  return tav::RunModule(argc, argv, setup);
}
