// DATABASE: keeps variables of many data sets in the suite's database and
// makes new data sets of them.
#include "common/form_display.h"
#include "data/DATABASE/database_program.h"
#include "data/installation.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "MDBASE";
  setup.registerForms = [] { tav::RegisterDatabaseForms(); };
  setup.start = [] { tav::SetInstallationRestart([] { tav::ShowFormByName("MDBASE"); }); };
  return tav::RunModule(argc, argv, setup);
}
