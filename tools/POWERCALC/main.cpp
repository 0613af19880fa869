// POWERCALC: the size and power of the t test, shown as the density of the
// t statistic under the null and under a chosen mean.
#include "forms/wallpaper.h"
#include "tools/POWERCALC/t_test_form.h"

int main(int argc, char** argv) {
  using namespace tav;
  ModuleSetup setup;
  setup.firstForm = "t_test";
  setup.registerForms = [] { ui::RegisterForm("T_TEST", MakeTTestForm); };
  return RunModule(argc, argv, setup);
}
