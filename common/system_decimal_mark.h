#pragma once
// The decimal mark of the system's number format, asked of the environment.
// CSV writers separate fields by ";" where it is a comma, and some texts are
// shown with it; everything else writes ".".
#include <cstdint>
#include <string>

namespace tav {

// 1 when the system's number format (the environment's LC_ALL, LC_NUMERIC or
// LANG) writes a decimal comma, else 0. The program's own locale is left as
// it is.
int16_t DecimalCommaInUse();

// ToDecimalMark (text/core/numtext.h) with the system's decimal mark.
void ToSystemDecimalMark(std::string& text);

}  // namespace tav
