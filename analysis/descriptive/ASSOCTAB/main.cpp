// ASSOCTAB: moment, variance and correlation matrices and their eigenvalues
// and eigenvectors.
#include "analysis/descriptive/ASSOCTAB/assoctab2.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterAssoctabForms;
  setup.start = tav::StartAssoctab;
  return tav::RunModule(argc, argv, setup);
}
