#pragma once
// A typed coefficient as the generator's boxes and model text show it.
#include <string>

namespace tav {

// With at most five decimals ("0.1234567" is not, "-3." and "2.5" are), as
// the design pattern "#########0.#####" writes it, when that text reads back
// to the very value and is no longer in digits than the shortest text that
// does (a leading zero granted); else that shortest text (NumToFileText:
// "1E+300", ".1234567890123456", "1E-07"). Never padded.
std::string CoefficientText(double value);

}  // namespace tav
