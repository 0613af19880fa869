// FREQSHIFT: converts chosen monthly series of the current data set into a
// quarterly data file in the data folder, leaving the data set as it is.
#include "data/editing/FREQSHIFT/freqshift_form.h"
#include "forms/wallpaper.h"

int main(int argc, char** argv) {
  tav::ModuleSetup setup;
  setup.firstForm = "SelVar1";
  setup.registerForms = tav::RegisterFreqShiftForms;
  setup.start = tav::StartFreqShift;
  setup.startInSession = tav::RefuseDataSetNotMonthly;
  // Nothing is added to the data set, so it gets no missing-value code.
  return tav::RunModule(argc, argv, setup);
}
