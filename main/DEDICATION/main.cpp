// DEDICATION: the suite's dedication, shown from the main program's front
// page.
#include <memory>

#include "forms/wallpaper.h"
#include "main/DEDICATION/tribute.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "Tribute";
  setup.registerForms = [] {
    tav::ui::RegisterForm("Tribute", [] { return std::make_unique<tav::dedication::Tribute>(); });
  };
  return tav::RunModule(argc, argv, setup);
}
