// SPURIOUS: two independent random walks regressed on each other, with
// t-values that look significant.
#include "common/session.h"
#include "forms/wallpaper.h"
#include "tools/SPURIOUS/spurious_forms.h"

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "Spur2";
  setup.registerForms = [] { ui::RegisterForm("Spur2", MakeSampleSizeChoice); };
  return RunModule(argc, argv, setup);
}
