// CONTACT: when and how to write to the author, and the suite's own help
// to read first.
#include <memory>

#include "forms/wallpaper.h"
#include "main/CONTACT/contact_page.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "EMAIL1";
  setup.registerForms = [] {
    tav::ui::RegisterForm("EMAIL1", [] { return std::make_unique<tav::contact::ContactPage>(); });
  };
  return tav::RunModule(argc, argv, setup);
}
