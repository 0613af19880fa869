#pragma once
// The two files the WSICM test reads, parsed from their text:
//   GARCHMODEL.TMP: mu, delta, q, gamma(1..q), p, beta(1..p), one number a
//     line (items may also be parted by commas or blanks);
//   GARCHDATA.TMP: a first line with the layout mark, which must be 1, and
//     the code of excluded values (0: none); the series name on the second
//     line; then the values, one a line, to the end of the file.
// A file that does not hold all of this (a number that is no number, too few
// numbers, a count that is not a whole number in range, a value that is not
// finite or equals the exclusion code) is refused whole: nothing of it is
// used.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "num/icm/garch_wsicm_model.h"

namespace tav {

// The most lags and observations the files may name (16-bit counts).
inline constexpr int kGarchWsicmMaxCount = 32767;

std::optional<GarchWsicmModel> ParseGarchModelText(std::string_view text);

struct GarchDataSeries {
  std::string name;
  double excludedCode = 0;
  std::vector<double> values;
};
std::optional<GarchDataSeries> ParseGarchDataText(std::string_view text);

// One number of the free-format reader: blanks around it, an optional sign,
// digits with or without a decimal point (".5"), an optional exponent; the
// whole item must be the number.
std::optional<double> ParseFreeNumber(std::string_view item);

// "ARCH(p)" when q is 0, else "GARCH(p,q)".
std::string GarchModelLabel(int p, int q);

}  // namespace tav
