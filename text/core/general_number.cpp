#include "text/core/general_number.h"

#include <charconv>
#include <cmath>

namespace tav {

std::string GeneralNumToText(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  if (value == 0) return " 0";
  // The "g" conversion with 15 digits is exactly the rule above: it picks the
  // exponent form for X < -4 or X >= 15, drops trailing zeros, and writes
  // at least two exponent digits. to_chars does so without a locale.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::general, 15);
  std::string text(value < 0 ? "-" : " ");
  for (const char* p = buf; p != r.ptr; ++p) text += *p == 'e' ? 'E' : *p;
  return text;
}

}  // namespace tav
