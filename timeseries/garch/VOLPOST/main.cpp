// VOLPOST: the last regression re-estimated with (seasonal) GARCH errors by
// maximum likelihood; it returns to the post-estimation menu.
#include "forms/wallpaper.h"
#include "timeseries/garch/garch_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "GARCH1";
  setup.registerForms = tav::RegisterVolpostForms;
  setup.start = tav::StartVolpost;
  setup.startInSession = tav::StartVolpostSession;
  return tav::RunModule(argc, argv, setup);
}
