// CONVERGE: a sample mean converging in probability to zero, and the same
// mean times sqrt(n) converging in distribution to the standard normal.
#include "common/session.h"
#include "forms/wallpaper.h"
#include "tools/CONVERGE/converge_form.h"

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "Convergence";
  setup.registerForms = [] { ui::RegisterForm("Convergence", MakeConvergenceForm); };
  return RunModule(argc, argv, setup);
}
