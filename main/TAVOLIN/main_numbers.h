#pragma once
// The main program's own number routines. They differ from the common ones
// where the user can see it: numbers are written in the general form (an
// exponent for very small and very large magnitudes), and a text that is no
// number offers itself for correction and, when the user cancels, ends the
// main program without starting it again.
#include <string>

#include "text/core/general_number.h"

namespace tav {

// The general form: " 1E-05", " 1E+20", "-2.5", " 0.5" (text/core/general_number.h).
inline std::string MainNumToText(double value) { return GeneralNumToText(value); }

// Reads the text as ParseNumber does (common/number_entry.h). A text that is
// no number brings up the Retry/Cancel dialogue; Retry's input box offers the
// rejected text, and the answer replaces the caller's text. Cancel ends the
// main program through EndMainProgram and does not return.
double MainParseNumber(std::string& text);
// The same reading, under the name the main program's code uses.
double MainTextToNum(std::string& text);

}  // namespace tav
