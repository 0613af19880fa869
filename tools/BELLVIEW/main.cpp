// BELLVIEW: the bivariate normal density for chosen Var[Y] and Corr(X,Y),
// handed to the surface viewer, which starts BELLVIEW again when the user
// leaves it.
#include <memory>

#include "forms/wallpaper.h"
#include "platform/ui.h"

namespace tav {
std::unique_ptr<ui::Form> MakeBellViewOptions();
}

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "BellViewOptions";
  setup.registerForms = [] { ui::RegisterForm("BELLVIEWOPTIONS", MakeBellViewOptions); };
  return RunModule(argc, argv, setup);
}
