// SETNOTES: shows a description of the current data set and edits its
// comment.
#include "data/editing/SETNOTES/setnotes_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SETNOTESmentEdit";
  setup.registerForms = tav::RegisterSetNotesForms;
  return tav::RunModule(argc, argv, setup);
}
