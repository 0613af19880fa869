#pragma once
// The general form of a double, as the main program writes the numbers of
// its data-set description: up to 15 significant digits, switching to
// exponent form for very small and very large magnitudes. The common
// NumToText (text/core/numtext.h) never uses an exponent below 2^96 and
// drops the zero in front of the decimal mark; this form does neither.
#include <string>

namespace tav {

// The value rounded to 15 significant digits (correctly rounded from the
// exact binary value; an exact tie goes to the even digit) and then written
//   - plainly when its decimal exponent X (value = d.ddd x 10^X after the
//     rounding) lies in -5 < X < 15: "0.0001", "123456789012345", "0.5";
//   - in exponent form otherwise: the digits as d.ddd, "E", the exponent's
//     sign always and at least two exponent digits: "1E-05", "1E+15",
//     "1.5E+300";
// without trailing zeros or a trailing decimal mark, with "." as the
// decimal mark whatever the locale, and "-" in front of a negative value,
// one blank in front of any other (zero and negative zero give " 0").
// NaN and infinities are written as NumToText writes them: " NaN", " Inf",
// "-Inf".
std::string GeneralNumToText(double value);

}  // namespace tav
