// SHAPEIND: the ICM test of a cross-section regression, started by POSTFIT; every exit starts POSTFIT again.
#include "common/session.h"
#include "forms/wallpaper.h"
#include "icm/shapeser/icm_test_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = tav::IcmStartFormName(tav::IcmProgram::Independent);
  setup.registerForms = [] {
    tav::RegisterIcmTestForms({tav::IcmProgram::Independent, {}, 0, tav::IcmBootstrapChoice{}});
  };
  setup.start = [] { tav::S().ReturnModule = "POSTFIT"; };
  setup.minimizeForTour = true;
  return tav::RunModule(argc, argv, setup);
}
