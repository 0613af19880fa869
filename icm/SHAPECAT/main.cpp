// SHAPECAT: the simulated integrated conditional moment (SICM) test of the
// discrete model that CATFIT estimated last, with its parametric bootstrap;
// started by the post-estimation menu and returning to it.
#include "forms/wallpaper.h"
#include "icm/SHAPECAT/shapecat_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "ICMStart";
  setup.registerForms = tav::RegisterShapecatForms;
  setup.start = tav::StartShapecat;
  return tav::RunModule(argc, argv, setup);
}
