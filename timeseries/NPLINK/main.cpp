// NPLINK: the nonparametric cointegration analysis of two to ten series: the
// tests of the number of cointegrating vectors, the vectors for the chosen
// number and tests of linear restrictions on them.
#include "forms/wallpaper.h"
#include "timeseries/npcoint/npcoint_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterNplinkForms;
  setup.start = tav::StartNplink;
  setup.startInSession = tav::StartNpcointSession;
  return tav::RunModule(argc, argv, setup);
}
