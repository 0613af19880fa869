// SHAPEMED: the integrated conditional moment (ICM) test of a median or
// quantile regression that QUANTILE estimated, and its ICM estimation inside
// a box of parameter bounds; started by POSTFIT, back to it at the end.
#include "forms/wallpaper.h"
#include "icm/SHAPEMED/shapemed_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = tav::kShapemedStartForm;
  setup.registerForms = tav::RegisterShapemedForms;
  return tav::RunModule(argc, argv, setup);
}
