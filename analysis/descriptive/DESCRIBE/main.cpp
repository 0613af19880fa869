// DESCRIBE: summary statistics and deciles of the selected variables.
#include "analysis/descriptive/DESCRIBE/adescribe.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterDescribeForms;
  setup.start = tav::StartDescribe;
  return tav::RunModule(argc, argv, setup);
}
