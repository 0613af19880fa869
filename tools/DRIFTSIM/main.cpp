// DRIFTSIM: a Gaussian random walk of 1000 steps as a standard Wiener
// process, a Brownian bridge, a demeaned or a detrended Wiener process.
#include "common/session.h"
#include "forms/wallpaper.h"
#include "tools/DRIFTSIM/driftsim_form.h"

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "DriftSim1";
  setup.registerForms = [] { ui::RegisterForm("DriftSim1", MakeWienerPathForm); };
  return RunModule(argc, argv, setup);
}
