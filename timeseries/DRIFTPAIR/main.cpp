// DRIFTPAIR: nonparametric nonlinear co-trending analysis of two to five
// series: the test of the number of co-trending vectors, the vectors and
// common trends for a chosen number, tests of restrictions on them, the
// relations between the nonlinear trends and their plots.
#include "forms/wallpaper.h"
#include "timeseries/cotrending/driftpair_forms.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterDriftpairForms;
  setup.start = tav::StartDriftpair;
  setup.startInSession = tav::StartDriftpairSession;
  return tav::RunModule(argc, argv, setup);
}
