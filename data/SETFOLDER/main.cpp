// SETFOLDER: chooses the start-up folder, and with it the data folder, that
// the suite works on; converts a data set of the older two-file format.
#include "common/form_display.h"
#include "data/SETFOLDER/setfolder_program.h"
#include "data/installation.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "TLDAT0";
  setup.registerForms = [] {
    tav::RegisterInstallationForms();
    tav::ui::RegisterForm("TLDAT0", tav::MakeTldat0);
    tav::ui::RegisterForm("TLDAT1", tav::MakeTldat1);
    tav::ui::RegisterForm("TLDATMANUAL", tav::MakeTldatManual);
    tav::ui::RegisterForm("TLDAT2", tav::MakeTldat2);
  };
  setup.start = [] { tav::SetInstallationRestart([] { tav::ShowFormByName("TLDAT0"); }); };
  return tav::RunModule(argc, argv, setup);
}
