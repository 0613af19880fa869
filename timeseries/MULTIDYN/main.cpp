// MULTIDYN: a vector autoregression of two or more series, its order chosen
// by information criteria, restricted by a zero pattern and estimated by
// least squares, iterated SUR and maximum likelihood.
#include "forms/wallpaper.h"
#include "timeseries/var/var_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterMultidynForms;
  setup.start = tav::StartMultidyn;
  setup.startInSession = tav::StartMultidynSession;
  return tav::RunModule(argc, argv, setup);
}
