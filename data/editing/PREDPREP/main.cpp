// PREDPREP: appends future periods of missing values to the data set for
// out-of-sample forecasting, or removes periods at its end in which every
// variable is missing.
#include "data/editing/PREDPREP/predprep_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "PREDPREP";
  setup.registerForms = [] { tav::ui::RegisterForm("PREDPREP", tav::MakePredprep); };
  return tav::RunModule(argc, argv, setup);
}
