// SPECTRA: the periodogram of a time series.
#include "analysis/descriptive/SPECTRA/spectra.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterSpectraForms;
  setup.start = tav::StartSpectra;
  return tav::RunModule(argc, argv, setup);
}
