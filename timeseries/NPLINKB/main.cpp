// NPLINKB: Breitung's nonparametric cointegration test of two to eight
// series, for series without and with drift, with p-values simulated for
// the sample's own length on request.
#include "forms/wallpaper.h"
#include "timeseries/npcoint/npcoint_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterNplinkbForms;
  setup.start = tav::StartNplinkb;
  setup.startInSession = tav::StartNpcointSession;
  return tav::RunModule(argc, argv, setup);
}
