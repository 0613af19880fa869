// SERIESVIEW: time series plots.
#include "analysis/descriptive/SERIESVIEW/seriesview.h"
#include "forms/wallpaper.h"

// Opens the variable selection first and lets RunModule drive the program through the forms
// registered here.
int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterSeriesviewForms;
  setup.start = tav::StartSeriesview;
  return tav::RunModule(argc, argv, setup);
}
