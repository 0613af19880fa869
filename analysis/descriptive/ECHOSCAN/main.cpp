// ECHOSCAN: auto- and cross-correlation functions with plots.
#include "analysis/descriptive/ECHOSCAN/echoscan.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterEchoscanForms;
  setup.start = tav::StartEchoscan;
  return tav::RunModule(argc, argv, setup);
}
