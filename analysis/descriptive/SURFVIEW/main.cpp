// SURFVIEW: draws the surface another program hands over and returns to it.
#include "analysis/descriptive/SURFVIEW/surface_view.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "Plot3D";
  setup.registerForms = tav::surfview::RegisterForms;
  return tav::RunModule(argc, argv, setup);
}
