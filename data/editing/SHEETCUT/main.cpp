// SHEETCUT: cuts a random or leading subsample out of a CSV file too large
// to import, writes it beside the file and hands over to SHEETLOAD.
#include "data/editing/SHEETCUT/sheetcut_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SHEETCUT1";
  setup.registerForms = tav::RegisterSheetCutForms;
  return tav::RunModule(argc, argv, setup);
}
