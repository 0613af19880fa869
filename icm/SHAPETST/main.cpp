// SHAPETST: the ICM test of the last estimated regression with instruments,
// minimum lags, weight function and integration the user chooses; started
// from the main program's Miscellaneous menu, it leaves for the
// post-estimation menu with its results in the session text.
#include "forms/wallpaper.h"
#include "icm/shapetst/shapetst_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "ICMStart";
  setup.registerForms = tav::RegisterShapetstForms;
  return tav::RunModule(argc, argv, setup);
}
