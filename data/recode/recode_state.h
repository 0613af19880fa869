#pragma once
// What RECODE's forms pass from one to the next: the transformation chosen
// last and what the program knows of the data set's calendar variables. The
// menu hands its value on to the form it opens (through the variable
// selection, to the executor), and every form hands it back to the menu.
#include <cstdint>

#include "num/random/polar_normal.h"
#include "text/recode/recode_text.h"

namespace tav {

struct RecodeState {
  // -1 while nothing was done in this run; 0 once the time-series menu was
  // entered or the constant appended; otherwise the code of the last
  // transformation chosen (the menu's exit button then reads "Done").
  int16_t code = -1;
  // The transformation the executor computes.
  RecodeChoice choice;
  // Set once found in the data set or appended; never cleared in a run.
  bool constantPresent = false;
  bool trendPresent = false;
  bool seasonalDummiesPresent = false;
  // The normal drawings' stored second number, so that the random variates
  // added one after another in a run continue one stream.
  PolarNormal normal;
};

}  // namespace tav
