// ABOUT: shows a text that the main program hands over, and carries out
// "Remove TAVOLIN.DAT and exit".
#include "forms/wallpaper.h"
#include "main/ABOUT/tavolin_about.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "TavolinAbout";
  setup.registerForms = [] {
    tav::ui::RegisterForm("TavolinAbout", [] { return std::make_unique<tav::about::TavolinAbout>(); });
  };
  return tav::RunModule(argc, argv, setup);
}
