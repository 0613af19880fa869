// FILEVIEW: checks plot data from a text file or the clipboard and hands it
// to CURVEVIEW or SURFVIEW.
#include "analysis/descriptive/FILEVIEW/fileview.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "FILEVIEW0";
  setup.registerForms = tav::fileview::RegisterForms;
  setup.start = [] { tav::fileview::F() = tav::fileview::FileViewState{}; };
  return tav::RunModule(argc, argv, setup);
}
