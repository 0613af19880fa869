// TEXTLOAD: imports a data file in the suite's space-delimited text format
// as a new data set and installs it.
#include "common/form_display.h"
#include "data/TEXTLOAD/textload_forms.h"
#include "data/import_state.h"
#include "data/installation.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "TLDDATA0";
  setup.minimizeForTour = true;
  setup.registerForms = [] { tav::RegisterTextLoadForms(); };
  setup.start = [] {
    tav::Import() = {};
    tav::SetInstallationRestart([] { tav::ShowFormByName("TLDDATA0"); });
  };
  return tav::RunModule(argc, argv, setup);
}
