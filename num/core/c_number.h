#pragma once
// Reading a number in the C library's own notation ("1.5", "-2.5E-7",
// " +3") the same way whatever locale the process is in: the C library's
// strtod follows the locale's decimal mark, so under a desktop that writes
// "1,5" it would stop at the point of "1.5" and give 1.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>

namespace tav {

// The value of the number at the start of text, after blanks: an optional
// sign, digits with at most one ".", an optional exponent ("E" or "e"), and
// "nan", "inf" or "infinity". As strtod in the "C" locale: a magnitude
// beyond the doubles gives an infinity, one below their least a zero of
// the number's sign, and a text that starts with no number gives 0.
inline double CNumberValue(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\n\r\f\v");
  if (at == std::string_view::npos) return 0;
  text.remove_prefix(at);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would take a second sign as the number's own.
  if (text.empty() || text.front() == '+' || text.front() == '-') return 0;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves v alone then: whether the number lies above the
    // doubles or below them follows from the place of its first significant
    // digit and its exponent.
    const std::string_view number(text.data(), static_cast<std::size_t>(r.ptr - text.data()));
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const std::size_t first = mantissa.find_first_of("123456789");
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    long long lead = first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    if (e != std::string_view::npos) {
      std::string_view exponent = number.substr(e + 1);
      const bool down = !exponent.empty() && exponent.front() == '-';
      if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
      long long x = 0;
      for (char c : exponent) x = std::min(x * 10 + (c - '0'), 1000000LL);
      lead += down ? -x : x;
    }
    v = lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc()) {
    return 0;
  }
  return negative ? -v : v;
}

}  // namespace tav
