// LIBSETUP: a copy of the suite, with the system files its installer placed
// elsewhere, in a folder from which it runs from a CD or a USB drive.
#include <memory>

#include "forms/wallpaper.h"
#include "main/LIBSETUP/copy_dll_form.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "CopyDLL1";
  setup.registerForms = [] {
    tav::ui::RegisterForm("CopyDLL1", [] { return std::make_unique<tav::libsetup::CopyDll1>(); });
  };
  return tav::RunModule(argc, argv, setup);
}
