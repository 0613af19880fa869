// MOCKGEN: makes artificial data sets with known parameters and installs
// them as the current data set.
#include "data/generator/generator_frame.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "ARTDATA0";
  setup.registerForms = [] { tav::RegisterGeneratorForms(); };
  setup.start = [] { tav::SetGeneratorRestart(); };
  return tav::RunModule(argc, argv, setup);
}
