// Scatter: a scatter diagram with the least-squares line Y = a + bX.
#include "analysis/descriptive/Scatter/ascatter.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterScatterForms;
  setup.start = tav::StartScatter;
  return tav::RunModule(argc, argv, setup);
}
