// TOURS: the guided tours of the main folder and those only on the suite's
// web site, with their titles; a double click opens one in the browser.
#include <memory>

#include "forms/wallpaper.h"
#include "main/TOURS/tours_list.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "Tour1";
  setup.registerForms = [] {
    tav::ui::RegisterForm("Tour1", [] { return std::make_unique<tav::tours::ToursList>(); });
  };
  return tav::RunModule(argc, argv, setup);
}
