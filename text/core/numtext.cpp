#include "text/core/numtext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "num/core/c_number.h"
#include "text/core/numtext_reference.h"

namespace tav {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Upper(std::string_view text) { return UpperCase(text); }

// A decimal number as digits and the place of its first digit: the value is
// d0.d1d2... x 10^lead. No leading zeros; empty digits stand for zero.
struct Decimal {
  std::string digits;
  int lead = 0;
};

// Trailing zeros carry no information and only get in the way of rounding.
void DropTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.lead = 0;
}

// Reads the "d.ddde+XX" form that std::to_chars writes in scientific mode.
Decimal FromScientific(const char* first, const char* last) {
  Decimal d;
  const char* e = std::find(first, last, 'e');
  for (const char* p = first; p != e; ++p)
    if (IsDigit(*p)) d.digits += *p;
  std::from_chars(e + 1 + (e[1] == '+'), last, d.lead);
  DropTrailingZeros(d);
  return d;
}

// The exact decimal value of a finite, non-negative double. Every double is a
// finite binary fraction, so 767 significant digits always suffice.
Decimal ExactDecimal(double magnitude) {
  if (magnitude == 0) return {};
  char buf[832];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 767);
  return FromScientific(buf, r.ptr);
}

// Keeps the digits down to the decimal place `place` (0 units, -1 tenths,
// ...), rounding half away from zero.
void RoundToPlace(Decimal& d, int place) {
  if (d.digits.empty()) return;
  const long kept = static_cast<long>(d.lead) - place + 1;
  if (kept >= static_cast<long>(d.digits.size())) return;
  if (kept < 0) {
    d = {};
    return;
  }
  const bool up = d.digits[kept] >= '5';
  d.digits.resize(kept);
  if (up) {
    long i = kept - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.lead;
    }
  }
  DropTrailingZeros(d);
}

char DigitAtPlace(const Decimal& d, int place) {
  const long i = static_cast<long>(d.lead) - place;
  return (i >= 0 && i < static_cast<long>(d.digits.size())) ? d.digits[i] : '0';
}

// Digits of the places from 0 upwards, without leading zeros ("" below 1).
std::string IntegerDigits(const Decimal& d) {
  std::string s;
  for (int place = d.lead; place >= 0 && !d.digits.empty(); --place) s += DigitAtPlace(d, place);
  return s;
}

// Digits of the places -1 down to -count.
std::string FractionDigits(const Decimal& d, int count) {
  std::string s;
  for (int place = -1; place >= -count; --place) s += DigitAtPlace(d, place);
  return s;
}

bool FitsDouble(const Decimal& d) {
  const std::string number = d.digits + "e" + std::to_string(d.lead - static_cast<int>(d.digits.size()) + 1);
  double v = 0;
  return std::from_chars(number.data(), number.data() + number.size(), v).ec == std::errc();
}

std::optional<std::string> NonFiniteText(double value, bool blankBeforePositive) {
  if (std::isnan(value)) return std::string(blankBeforePositive ? " NaN" : "NaN");
  if (std::isinf(value)) return std::string(value < 0 ? "-Inf" : (blankBeforePositive ? " Inf" : "Inf"));
  return std::nullopt;
}

// --- Reading ---------------------------------------------------------------

struct NumberParts {
  std::string_view mantissa;  // sign, digits, at most one "."
  std::string_view exponent;  // sign and digits behind an "E", or empty
};

// The longest beginning of s that is a decimal number: optional sign, digits
// with at most one ".", then optionally "E", sign and digits. Both parts are
// empty when s has no such beginning.
NumberParts LeadingNumberParts(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return {};
  NumberParts parts{s.substr(0, i), {}};
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      parts.exponent = s.substr(i + 1, j - i - 1);
    }
  }
  return parts;
}

// Exponents far beyond any double's reach all behave alike; clamping keeps
// the arithmetic below from overflowing.
constexpr long long kExponentClamp = 100000;

long long ClampedExponent(std::string_view exponent) {
  if (exponent.empty()) return 0;
  const bool negative = exponent.front() == '-';
  if (exponent.front() == '+' || exponent.front() == '-') exponent.remove_prefix(1);
  long long x = 0;
  for (char c : exponent) x = std::min(x * 10 + (c - '0'), kExponentClamp);
  return negative ? -x : x;
}

// mantissa x 10^exponent; nullopt when the value is too large for a double,
// 0 when it is too small. Zero comes back without a sign, so that "-0" reads
// as plain 0.
std::optional<double> DecimalValue(std::string_view mantissa, long long exponent) {
  if (!mantissa.empty() && mantissa.front() == '+') mantissa.remove_prefix(1);
  const size_t firstSignificant = mantissa.find_first_of("123456789");
  if (firstSignificant == std::string_view::npos) return 0.0;
  // The decimal place of the first significant digit tells too large from
  // too small before the conversion has to.
  const size_t pointAt = std::min(mantissa.find('.'), mantissa.size());
  const long long lead = firstSignificant < pointAt ? static_cast<long long>(pointAt - firstSignificant) - 1
                                                    : -static_cast<long long>(firstSignificant - pointAt);
  if (lead + exponent > 400) return std::nullopt;
  if (lead + exponent < -400) return 0.0;
  std::string number(mantissa);
  number += 'e';
  number += std::to_string(exponent);
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    if (lead + exponent > 0) return std::nullopt;
    return 0.0;
  }
  return v;
}

// The value of the longest beginning of s that is a number (0 when there is
// none); nullopt when it is too large for a double.
std::optional<double> LeadingNumber(std::string_view s) {
  const NumberParts parts = LeadingNumberParts(s);
  return DecimalValue(parts.mantissa, ClampedExponent(parts.exponent));
}

double RoundHalfToEven(double v) {
  double r = std::floor(v);
  const double fraction = v - r;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return r;
}

// Reads the text by the suite's grammar; nullopt when it is no number or its
// value cannot be held.
std::optional<double> NumberValue(std::string_view text) {
  std::string s = Upper(TrimBlanks(text));
  if (s.find_first_not_of("0123456789E+-,.") != std::string::npos) return std::nullopt;

  long long x = 0;
  if (const size_t e = s.find('E'); e != std::string::npos) {
    const std::optional<double> exponent = LeadingNumber(std::string_view(s).substr(e + 1));
    if (!exponent) return std::nullopt;
    const double rounded = RoundHalfToEven(*exponent);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
      return std::nullopt;
    x = static_cast<long long>(rounded);
    s = std::string(TrimBlanks(std::string_view(s).substr(0, e)));
  }

  const size_t comma = s.find(','), point = s.find('.');
  if (comma != std::string::npos && point != std::string::npos) return std::nullopt;
  if (const size_t p = std::min(comma, point); p != std::string::npos) {
    s.erase(p, 1);
    x -= static_cast<long long>(s.size() - p);
  }
  // s holds no "E" now, so only sign, digits and a "." beyond the first mark
  // take part in its leading number.
  return DecimalValue(LeadingNumberParts(s).mantissa, x);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// --- NumToText -----------------------------------------------------------------

namespace {

// The magnitude's digits rounded to 15 significant ones, trailing zeros dropped.
Decimal FifteenDigits(double magnitude) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  return FromScientific(buf, r.ptr);
}

// The exponent form: the first digit, the others behind the mark, and an
// exponent of at least two digits ("1.5E+30", "2E-53").
std::string ExponentText(const std::string& sign, const Decimal& d) {
  std::string text = sign + d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const std::string exponent = std::to_string(std::abs(d.lead));
  return text + (d.lead < 0 ? "E-" : "E+") + (exponent.size() < 2 ? "0" : "") + exponent;
}

// A finite value other than 0 in exponent form with at most `most` (1 to 17)
// significant digits, a blank or "-" in front; 17 gives the digits of the
// shortest decimal that reads back to the very value. A subnormal value
// (below 2.2E-308) holds fewer digits than a double's 15: it gets those of
// that shortest decimal too, 1E-320 rather than the 9.99988867182683E-321
// its 15 digits would show, of which the last eleven are noise. Near the
// top of the double range the rounded digits can exceed the largest double,
// which could then not be read back; there they are cut instead of rounded.
std::string ExponentFormText(double value, int most) {
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  char buf[64];
  Decimal d;
  if (magnitude < std::numeric_limits<double>::min() || most >= 17) {
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    d = FromScientific(buf, r.ptr);
    if (static_cast<int>(d.digits.size()) > most) RoundToPlace(d, d.lead - most + 1);
    return ExponentText(sign, d);
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, most - 1);
  d = FromScientific(buf, r.ptr);
  if (!FitsDouble(d)) {
    d = ExactDecimal(magnitude);
    d.digits.resize(std::min<size_t>(d.digits.size(), static_cast<size_t>(most)));
    DropTrailingZeros(d);
  }
  return ExponentText(sign, d);
}

}  // namespace

std::string NumToText(double value) {
  if (auto special = NonFiniteText(value, true)) return *special;
  if (value == 0) return " 0";
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);

  Decimal d = FifteenDigits(magnitude);

  // Too large for the plain form: mantissa with up to 15 digits, exponent
  // with at least two ("1.5E+30").
  if (magnitude >= 0x1p96) return ExponentFormText(value, 15);

  // No more than 28 decimal places: tiny values lose digits from the right.
  if (static_cast<int>(d.digits.size()) - 1 - d.lead > 28) {
    d = ExactDecimal(magnitude);
    RoundToPlace(d, -28);
    if (d.digits.empty()) return " 0";
  }
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - 1 - d.lead);
  std::string text = sign + IntegerDigits(d);
  if (decimals > 0) text += "." + FractionDigits(d, decimals);
  return text;
}

std::string NumToTextKeepingDigits(double value) {
  if (std::isfinite(value) && value != 0) {
    const Decimal d = FifteenDigits(std::fabs(value));
    if (d.lead < -14) return ExponentFormText(value, 15);
  }
  return NumToText(value);
}

std::string FormatNumAnySize(double value, std::string_view pattern, int digits, double tolerance) {
  std::string text(TrimBlanks(FormatNum(value, pattern)));
  if (!std::isfinite(value) || value == 0) return text;
  const double magnitude = std::fabs(value);
  const NumberReading shown = ReadNumber(text);
  if (magnitude < 0x1p96 && shown.valid && std::fabs(shown.value - value) <= tolerance * magnitude) return text;
  return std::string(TrimBlanks(ExponentFormText(value, std::clamp(digits, 1, 17))));
}

std::string SingleToText(float value) {
  if (!std::isfinite(value)) return NumToText(static_cast<double>(value));
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  // The double nearest the float's shortest decimal has that decimal as its
  // fifteen-digit form, so NumToText writes just those digits.
  double shortest = 0;
  std::from_chars(buf, end, shortest);
  return NumToText(shortest);
}

namespace {

// The digits and the exponent of a "d.ddde+XX" text written by std::to_chars
// in scientific mode, trailing zeros dropped; false when there are more
// than `most` digits.
bool ScientificDigits(const char* first, const char* last, int most, char* digits, int& count, int& lead) {
  count = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p == '.') continue;
    if (count == most) return false;
    digits[count++] = *p;
  }
  std::from_chars(p + 1 + (p[1] == '+'), last, lead);
  while (count > 0 && digits[count - 1] == '0') --count;
  return true;
}

// The value's digits rounded to 15 significant digits, found by one scaling
// and checked by scaling back: when the 15-digit integer m nearest to the
// scaled value reads back as the value exactly (m and the power of ten are
// exact doubles, so reading back is one correctly rounded operation), m
// lies within half a unit in the value's last place, and then it is the
// value rounded to 15 digits, for no two 15-digit numbers fit there. False
// when the check fails or the scale is beyond the exact powers of ten.
// Eight decimal places of x (below 10^8), leading zeros written.
// The two digits of each number below 100, one after another.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void EightDigits(char* out, uint32_t x) {
  const uint32_t high = x / 10000, low = x % 10000;
  std::memcpy(out, kPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value scaled by 10^s, x, below 10^15 and of 15 places before the
// point, and m, x rounded to an integer; false where that takes a power of
// ten a double does not hold exactly.
bool ScaledTo15Places(double magnitude, double& x, double& m, int& s) {
  auto scaled = [magnitude](int p) { return p >= 0 ? magnitude * kPowers[p] : magnitude / kPowers[-p]; };
  // The decimal exponent, or one less: floor(binary exponent x log10(2)).
  const int binary = static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  s = 14 - ((binary * 78913) >> 18);
  if (s < -22 || s > 22) return false;
  x = scaled(s);
  if (x >= 1e15) {
    if (--s < -22) return false;
    x = scaled(s);
  }
  // Rounded to the nearest integer by the addition (x is below 2^52).
  m = (x + 0x1p52) - 0x1p52;
  return m >= 1 && m <= 1e15;
}

// Whether the decimal m x 10^-s reads back as the value: m and the power
// are exact, so that the one operation rounds the decimal correctly.
bool ScaledReadsBack(double magnitude, double m, int s) {
  return (s >= 0 ? m / kPowers[s] : m * kPowers[-s]) == magnitude;
}

// The digits of m (at most 15 of them, trailing zeros dropped) and the
// place of the first; false for a 16th.
bool DigitsOfScaled(double m, int s, char* digits, int& count, int& lead) {
  // All places of m, from two halves of eight digits whose pairs do not
  // wait on one another; then its trailing zeros are dropped.
  const auto u = static_cast<uint64_t>(m);
  const int length = u >= 1000000000000000u ? 16 : 15;
  char all[17];
  EightDigits(all, static_cast<uint32_t>(u / 100000000));
  EightDigits(all + 8, static_cast<uint32_t>(u % 100000000));
  const char* const first = all + 16 - length;
  count = length;
  while (count > 1 && first[count - 1] == '0') --count;
  if (count > 15) return false;
  lead = length - 1 - s;
  std::memcpy(digits, first, 16);
  return true;
}

bool RoundTripDigits(double magnitude, char* digits, int& count, int& lead, bool& readsBack) {
  double x = 0, m = 0;
  int s = 0;
  if (!ScaledTo15Places(magnitude, x, m, s)) return false;
  readsBack = ScaledReadsBack(magnitude, m, s);
  if (!readsBack) {
    // More than 15 digits (a computed value): m is still the value rounded
    // to 15 digits when the exact scaled value is nearer to m than half a
    // unit by a margin that no rounding of this check can bridge. The
    // scaling's own error is exact as an fma gives it: the product's
    // remainder, or the quotient's (then divided once more, a relative
    // error far below the margin).
    const double error =
        s >= 0 ? std::fma(magnitude, kPowers[s], -x) : std::fma(-x, kPowers[-s], magnitude) / kPowers[-s];
    if (!(std::fabs((x - m) + error) < 0.5 - 0x1p-20)) return false;
  }
  return DigitsOfScaled(m, s, digits, count, lead);
}
}  // namespace

namespace {

// NumToText's plain form of the digits (count of them, the first at
// 10^lead), with its blank or minus in front.
char* PlainNumText(char* out, bool negative, const char* digits, int count, int lead);

// NumToChars, and whether its text is known to read back to the value
// (false: not known either way).
char* NumToCharsTelling(char* out, double value, bool& readsBack) {
  const double magnitude = std::fabs(value);
  char digits[24];
  int count = 0, lead = 0;
  readsBack = false;
  bool plain = std::isfinite(value) && value != 0 && magnitude < 0x1p96;
  if (plain && !RoundTripDigits(magnitude, digits, count, lead, readsBack)) {
    readsBack = false;
    // The value rounded to 15 significant digits, as NumToText rounds it.
    // No search for the shortest digits first: when there are at most 15
    // of them they are these (the value lies within half a unit in its last
    // place of them, and half such a unit is less than half a unit in the
    // 15th digit), and a computed value seldom has so few.
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    ScientificDigits(buf, r.ptr, 15, digits, count, lead);
  }
  if (plain) plain = count - 1 - lead <= 28;
  if (!plain) {
    readsBack = false;
    const std::string text = NumToText(value);
    return std::copy(text.begin(), text.end(), out);
  }
  return PlainNumText(out, value < 0, digits, count, lead);
}

char* PlainNumText(char* out, bool negative, const char* digits, int count, int lead) {
  // Short runs of characters: plain loops beat library copies here.
  *out++ = negative ? '-' : ' ';
  if (lead >= 0) {
    const int whole = std::min(count, lead + 1);
    for (int i = 0; i < whole; ++i) *out++ = digits[i];
    for (int i = whole; i <= lead; ++i) *out++ = '0';
    if (count > whole) {
      *out++ = '.';
      for (int i = whole; i < count; ++i) *out++ = digits[i];
    }
  } else {
    *out++ = '.';
    for (int i = lead + 1; i < 0; ++i) *out++ = '0';
    for (int i = 0; i < count; ++i) *out++ = digits[i];
  }
  return out;
}

}  // namespace

char* NumToChars(char* out, double value) {
  bool readsBack = false;
  return NumToCharsTelling(out, value, readsBack);
}

// --- NumToFileText ---------------------------------------------------------------

std::string NumToFileText(double value) {
  std::string text;
  AppendNumToFileText(text, value);
  return text;
}

namespace {

// The powers of ten a uint64_t holds.
constexpr uint64_t kPow10[] = {1ull,
                               10ull,
                               100ull,
                               1000ull,
                               10000ull,
                               100000ull,
                               1000000ull,
                               10000000ull,
                               100000000ull,
                               1000000000ull,
                               10000000000ull,
                               100000000000ull,
                               1000000000000ull,
                               10000000000000ull,
                               100000000000000ull,
                               1000000000000000ull,
                               10000000000000000ull,
                               100000000000000000ull,
                               1000000000000000000ull,
                               10000000000000000000ull};

// The shortest digits that read back as magnitude, as an integer of count
// places whose first stands at 10^lead, for a normal double from
// about 1E-6 up to below 1E17 (the values of data sets and estimates), found
// exactly in integers: the value and the two ends of the interval of reals
// that read back as it (half a unit in its last place either way, a quarter
// below a power of two; the ends belong to it when its significand is even)
// are scaled by 10^k to integers of 17 or 18 places with their remainders
// kept, and the shortest number is the multiple of the largest power of ten
// that lies in the interval, the one nearest the value where several do.
// That is the text the library's shortest formatting gives, at a fraction of
// its cost. False (the caller then asks the library) outside that range and
// for a tie between two nearest candidates, which no value in the range has.
bool ExactShortestDigits(double magnitude, uint64_t& digits, int& count, int& lead) {
  static constexpr uint64_t kPow5[] = {1ull,
                                       5ull,
                                       25ull,
                                       125ull,
                                       625ull,
                                       3125ull,
                                       15625ull,
                                       78125ull,
                                       390625ull,
                                       1953125ull,
                                       9765625ull,
                                       48828125ull,
                                       244140625ull,
                                       1220703125ull,
                                       6103515625ull,
                                       30517578125ull,
                                       152587890625ull,
                                       762939453125ull,
                                       3814697265625ull,
                                       19073486328125ull,
                                       95367431640625ull,
                                       476837158203125ull,
                                       2384185791015625ull};
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0 || biased >= 0x7FF) return false;
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const uint64_t m = fraction | (uint64_t{1} << 52);
  const int e = biased - 1075;  // magnitude = m 2^e
  // 10^k scales the value to at least 10^16 and below 10^18.
  const int k = 16 - (((e + 52) * 78913) >> 18);
  if (k < 0 || k > 22) return false;
  // The value and the interval's ends are numerators over 2^(2 - e); scaled,
  // over 2^shift.
  const int shift = 2 - e - k;
  if (shift < -4 || shift > 100) return false;
  const bool even = (m & 1) == 0;
  const uint64_t v4 = 4 * m, u4 = 4 * m + 2, l4 = fraction == 0 && biased > 1 ? 4 * m - 1 : 4 * m - 2;
  using Wide = unsigned __int128;
  struct Scaled {
    uint64_t whole;
    Wide remainder;
  };
  const auto scale = [&](uint64_t numerator) -> Scaled {
    const Wide p = static_cast<Wide>(numerator) * kPow5[k];
    if (shift <= 0) return {static_cast<uint64_t>(p << -shift), 0};
    return {static_cast<uint64_t>(p >> shift), p & ((Wide{1} << shift) - 1)};
  };
  const Scaled v = scale(v4), u = scale(u4), l = scale(l4);
  const Wide half = shift > 0 ? Wide{1} << (shift - 1) : 0;
  uint64_t low = l.whole + (l.remainder != 0 || !even ? 1 : 0);
  uint64_t high = u.whole - (u.remainder == 0 && !even ? 1 : 0);
  if (low > high) return false;
  // The largest power of ten with a multiple in [low, high].
  int j = 0;
  while (j < 18) {
    const uint64_t nextLow = low / 10 + (low % 10 != 0 ? 1 : 0), nextHigh = high / 10;
    if (nextLow > nextHigh) break;
    low = nextLow;
    high = nextHigh;
    ++j;
  }
  // The multiple nearest the value, kept within the interval.
  uint64_t q;
  if (j == 0) {
    if (v.remainder == half && shift > 0) return false;
    q = v.whole + (v.remainder > half ? 1 : 0);
  } else {
    const uint64_t unit = kPow10[j], rest = v.whole % unit, halfUnit = unit / 2;
    q = v.whole / unit;
    if (rest == halfUnit && v.remainder == 0) return false;
    if (rest > halfUnit || (rest == halfUnit && v.remainder != 0)) ++q;
  }
  q = std::clamp(q, low, high);
  if (q == 0 || q >= kPow10[19]) return false;
  // The scaled value has 17 or 18 places, the interval's lower end one less.
  int length = std::max(1, 16 - j);
  while (length < 19 && q >= kPow10[length]) ++length;
  lead = length - 1 + j - k;
  // Its trailing zeros dropped, eight, four, two and one at a time.
  count = length;
  while (q % 100000000 == 0) {
    q /= 100000000;
    count -= 8;
  }
  if (q % 10000 == 0) {
    q /= 10000;
    count -= 4;
  }
  if (q % 100 == 0) {
    q /= 100;
    count -= 2;
  }
  if (q % 10 == 0) {
    q /= 10;
    --count;
  }
  digits = q;
  return true;
}

// The count digits of v (v < 10^count, leading zeros written) at out: eight
// places at a time whose pairs do not wait on one another, each written
// once where it stays.
void PutDigits(char* out, uint64_t v, int count) {
  char* end = out + count;
  for (; count > 8; count -= 8) {
    end -= 8;
    EightDigits(end, static_cast<uint32_t>(v % 100000000));
    v /= 100000000;
  }
  auto x = static_cast<uint32_t>(v);
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (x % 100), 2);
    x /= 100;
  }
  if (count == 1) end[-1] = static_cast<char>('0' + x);
}

// The file text of a finite, non-zero value from its shortest decimal, the
// integer digits of count places whose first stands at 10^lead, written
// straight into dest (the characters a copy would read back are not yet
// where the processor could forward them from).
char* FileTextOfDecimal(char* dest, bool negative, uint64_t digits, int count, int lead) {
  char* o = dest;
  *o = '-';
  o += negative ? 1 : 0;
  // The digits in front of the mark and the rest: all of them written a
  // place on, and those in front moved back before the mark, which spares
  // the two divisions by a power of ten that splitting the number takes.
  const auto split = [&](int front) {
    PutDigits(o + 1, digits, count);
    for (int i = 0; i < front; ++i) o[i] = o[i + 1];
    o[front] = '.';
    o += count + 1;
  };
  if (lead < -4 || lead > 14) {
    // "d.dddE+XX": the exponent with at least two digits.
    if (count > 1) {
      split(1);
    } else {
      *o++ = static_cast<char>('0' + digits);
    }
    *o++ = 'E';
    *o++ = lead < 0 ? '-' : '+';
    const int power = lead < 0 ? -lead : lead;
    if (power >= 100) *o++ = static_cast<char>('0' + power / 100);
    *o++ = static_cast<char>('0' + power / 10 % 10);
    *o++ = static_cast<char>('0' + power % 10);
  } else if (lead >= 0) {
    // Integer digits, zeros past the significant ones, then the fraction.
    const int whole = lead + 1;
    if (count <= whole) {
      PutDigits(o, digits, count);
      std::memset(o + count, '0', static_cast<size_t>(whole - count));
      o += whole;
    } else {
      split(whole);
    }
  } else {
    // Below 1: the mark, the zeros up to the first digit, the digits.
    *o = '.';
    std::memset(o + 1, '0', 4);
    PutDigits(o - lead, digits, count);
    o += count - lead;
  }
  return o;
}

// The shortest round-trip digits by the library: "d" or "d.ddd", then "e",
// the sign and the exponent's digits.
void LibraryShortestDigits(double magnitude, char* digits, int& count, int& lead) {
  char buf[40];
  const char* const end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific).ptr;
  const char* const e = end[-4] == 'e' ? end - 4 : end - 5;
  lead = 0;
  for (const char* p = e + 2; p != end; ++p) lead = lead * 10 + (*p - '0');
  if (e[1] == '-') lead = -lead;
  count = 0;
  for (const char* p = buf; p != e; ++p)
    if (*p != '.') digits[count++] = *p;
  while (count > 1 && digits[count - 1] == '0') --count;
}

// The file text of a finite, non-zero value from its shortest digits
// (digits readable for kDigitRoom characters). The text is made in a
// buffer of its own by copies of fixed length, which need no calls, and
// then copied to dest whole: all of the kFileNumberTextMax characters dest
// has room for are written, past the end of the text too.
constexpr int kDigitRoom = 48;
char* FileTextOfDigits(char* dest, bool negative, const char* digits, int count, int lead) {
  char text[80];
  char* o = text;
  *o = '-';
  o += negative ? 1 : 0;
  if (lead < -4 || lead > 14) {
    // "d.dddE+XX": the exponent with at least two digits.
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      std::memcpy(o, digits + 1, 24);
      o += count - 1;
    }
    *o++ = 'E';
    *o++ = lead < 0 ? '-' : '+';
    const int power = lead < 0 ? -lead : lead;
    if (power >= 100) *o++ = static_cast<char>('0' + power / 100);
    *o++ = static_cast<char>('0' + power / 10 % 10);
    *o++ = static_cast<char>('0' + power % 10);
  } else if (lead >= 0) {
    // Integer digits, zeros past the significant ones, then the fraction.
    const int whole = lead + 1;
    std::memcpy(o, digits, 24);
    if (count <= whole) {
      std::memset(o + count, '0', 16);
      o += whole;
    } else {
      o[whole] = '.';
      std::memcpy(o + whole + 1, digits + whole, 24);
      o += count + 1;
    }
  } else {
    // Below 1: the mark, the zeros up to the first digit, the digits.
    *o = '.';
    std::memset(o + 1, '0', 4);
    std::memcpy(o - lead, digits, 24);
    o += count - lead;
  }
  static_assert(kFileNumberTextMax <= 32);
  std::memcpy(dest, text, kFileNumberTextMax);
  return dest + (o - text);
}

// NaN, the infinities and zero; null for any other value.
char* SpecialFileText(char* dest, double value) {
  if (!std::isfinite(value)) {
    const std::string special = *NonFiniteText(value, false);
    return std::copy(special.begin(), special.end(), dest);
  }
  if (value == 0) {
    *dest = '0';
    return dest + 1;
  }
  return nullptr;
}

}  // namespace

char* WriteNumToFileText(char* dest, double value) {
  if (char* end = SpecialFileText(dest, value)) return end;
  const double magnitude = std::fabs(value);
  uint64_t decimal = 0;
  int count = 0, lead = 0;
  if (ExactShortestDigits(magnitude, decimal, count, lead))
    return FileTextOfDecimal(dest, value < 0, decimal, count, lead);
  char digits[kDigitRoom] = {};
  LibraryShortestDigits(magnitude, digits, count, lead);
  return FileTextOfDigits(dest, value < 0, digits, count, lead);
}

char* WriteNumToFileTextByLibrary(char* dest, double value) {
  if (char* end = SpecialFileText(dest, value)) return end;
  char digits[kDigitRoom] = {};
  int count = 0, lead = 0;
  LibraryShortestDigits(std::fabs(value), digits, count, lead);
  return FileTextOfDigits(dest, value < 0, digits, count, lead);
}

namespace {

// The shortest digits that read back as a value whose 15 digits do not,
// found from its scaling by 10^s to 15 places: the value scaled by 100 is
// rounded to 17 places (its exact product is the rounded one and the
// remainder an fma gives), and by 10 to 16, and the 16 are taken where they
// read back. The nearest decimal of 16 places reads back wherever any of
// them does, and that of 17 always does, so these are the shortest digits
// ExactShortestDigits finds, at a fraction of its work. False (the caller
// asks that) for a tie, a power of two (whose interval of reals that read
// back is narrower below), and 16 digits beyond 2^53, which no double holds
// exactly for the check.
bool SixteenOrSeventeenDigits(double magnitude, int s, uint64_t& digits, int& count) {
  const int p = s + 2;
  if (p < 0 || p > 22 || (std::bit_cast<uint64_t>(magnitude) & ((uint64_t{1} << 52) - 1)) == 0) return false;
  const double scaled = magnitude * kPowers[p];
  if (!(scaled >= 1e16 && scaled < 1e17)) return false;
  // The exact value scaled is whole + rest: whole is the rounded product,
  // an integer at this size, rest what the rounding left, exactly.
  const double rest = std::fma(magnitude, kPowers[p], -scaled);
  const auto whole = static_cast<uint64_t>(scaled);
  // A tenth of it, rounded: whole / 10 and the rounding of (last + rest) / 10,
  // decided by exact comparisons of rest.
  const uint64_t tenth = whole / 10;
  const double last = static_cast<double>(whole % 10);
  const double half = 5 - last, minusHalf = -5 - last, oneAndHalf = 15 - last;
  if (rest == half || rest == minusHalf || rest == oneAndHalf) return false;
  const uint64_t sixteen = rest > oneAndHalf  ? tenth + 2
                           : rest > half      ? tenth + 1
                           : rest < minusHalf ? tenth - 1
                                              : tenth;
  if (sixteen >= (uint64_t{1} << 53)) return false;
  if (sixteen >= 1000000000000000u && ScaledReadsBack(magnitude, static_cast<double>(sixteen), s + 1)) {
    if (sixteen % 10 == 0) return false;
    digits = sixteen;
    count = 16;
    return true;
  }
  // rest rounded to an integer by the addition, of either sign (the sum
  // lies between 2^52 and 2^53, where the doubles are the integers).
  const double nearest = (rest + 0x1.8p52) - 0x1.8p52;
  if (std::fabs(rest - nearest) == 0.5) return false;
  const auto seventeen = static_cast<uint64_t>(static_cast<int64_t>(whole) + static_cast<int64_t>(nearest));
  if (seventeen < 10000000000000000u || seventeen >= 100000000000000000u || seventeen % 10 == 0) return false;
  digits = seventeen;
  count = 17;
  return true;
}

}  // namespace

char* NumToCharsExact(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (std::isfinite(value) && value != 0 && magnitude < 0x1p96) {
    // The value's 15 digits tell in one division whether NumToText's text
    // reads back; where it does not, the value has more significant digits
    // than 15, and the shortest that read back are formed at once.
    double x = 0, m = 0;
    int s = 0;
    if (ScaledTo15Places(magnitude, x, m, s)) {
      char digits[24];
      int count = 0, lead = 0;
      if (ScaledReadsBack(magnitude, m, s)) {
        if (DigitsOfScaled(m, s, digits, count, lead) && count - 1 - lead <= 28)
          return PlainNumText(out, value < 0, digits, count, lead);
      } else if (uint64_t decimal = 0; SixteenOrSeventeenDigits(magnitude, s, decimal, count)) {
        if (value > 0) *out++ = ' ';
        return FileTextOfDecimal(out, value < 0, decimal, count, 14 - s);
      } else if (ExactShortestDigits(magnitude, decimal, count, lead) && count > 15) {
        if (value > 0) *out++ = ' ';
        return FileTextOfDecimal(out, value < 0, decimal, count, lead);
      }
    }
  }
  bool readsBack = false;
  char* const end = NumToCharsTelling(out, value, readsBack);
  if (readsBack || !std::isfinite(value) || value == 0) return end;
  uint64_t decimal = 0;
  int count = 0, lead = 0;
  if (ExactShortestDigits(magnitude, decimal, count, lead)) {
    // In this range NumToText writes the value rounded to 15 digits in
    // plain form, and the shortest digits, when there are at most 15, are
    // those (the value lies within half a unit of their last place, less
    // than half a unit in the 15th): its text reads back exactly when the
    // shortest has at most 15 digits, and no reading back is needed.
    if (count <= 15) return end;
    if (value > 0) *out++ = ' ';
    return FileTextOfDecimal(out, value < 0, decimal, count, lead);
  }
  // Far from the values of data sets: asked of the reading itself. The text
  // is plain ASCII with "." as its mark, the form from_chars reads; the
  // blank in front is no part of the number.
  const char* const from = *out == ' ' ? out + 1 : out;
  double back = 0;
  const auto [ptr, ec] = std::from_chars(from, end, back);
  if (ec == std::errc() && ptr == end && back == value) return end;
  if (value > 0) *out++ = ' ';
  return WriteNumToFileText(out, value);
}

std::string NumToTextExact(double value) {
  char text[kNumTextChars];
  return std::string(text, NumToCharsExact(text, value));
}

void AppendNumToFileText(std::string& out, double value) {
  char text[kFileNumberTextMax];
  out.append(text, static_cast<size_t>(WriteNumToFileText(text, value) - text));
}

// --- Reading numbers ----------------------------------------------------------

NumberReading ReadNumber(std::string_view text) {
  if (TrimBlanks(text).empty()) return {0.0, true};
  if (const std::optional<double> v = NumberValue(text)) return {*v, true};
  return {};
}

bool NumberBeyondRange(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  std::string mantissa;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) mantissa += t[i++];
  int digits = 0;
  bool mark = false;
  for (; i < t.size(); ++i) {
    if (digit(t[i])) {
      mantissa += t[i];
      ++digits;
    } else if ((t[i] == '.' || t[i] == ',') && !mark) {
      mark = true;
      mantissa += '.';
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const size_t from = i;
    for (; i < t.size() && digit(t[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
    if (i == from) return false;
    if (negative) exponent = -exponent;
  }
  return i == t.size() && !DecimalValue(mantissa, exponent);
}

// --- FormatNum -------------------------------------------------------------

namespace {

struct NumberPattern {
  std::string prefix, suffix;
  int integerPlaces = 0, minIntegerDigits = 0;
  bool point = false;
  int fractionPlaces = 0, minFractionDigits = 0;
  bool scientific = false, plusInExponent = false;
  int minExponentDigits = 0;
};

bool IsPlace(char c) { return c == '0' || c == '#'; }

NumberPattern ParsePattern(std::string_view pattern) {
  NumberPattern p;
  size_t i = 0;
  while (i < pattern.size() && !IsPlace(pattern[i]) && pattern[i] != '.') p.prefix += pattern[i++];
  bool zeroSeen = false;
  for (; i < pattern.size() && IsPlace(pattern[i]); ++i) {
    ++p.integerPlaces;
    zeroSeen = zeroSeen || pattern[i] == '0';
    if (zeroSeen) ++p.minIntegerDigits;
  }
  if (i < pattern.size() && pattern[i] == '.') {
    p.point = true;
    for (++i; i < pattern.size() && IsPlace(pattern[i]); ++i) {
      ++p.fractionPlaces;
      if (pattern[i] == '0') p.minFractionDigits = p.fractionPlaces;
    }
  }
  if (i + 1 < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'e') &&
      (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
    p.scientific = true;
    p.plusInExponent = pattern[i + 1] == '+';
    for (i += 2; i < pattern.size() && IsPlace(pattern[i]); ++i)
      if (pattern[i] == '0') ++p.minExponentDigits;
  }
  p.suffix = std::string(pattern.substr(i));
  return p;
}

std::string PlainDigits(const Decimal& d, const NumberPattern& p) {
  std::string integer = IntegerDigits(d);
  if (static_cast<int>(integer.size()) < p.minIntegerDigits)
    integer.insert(0, p.minIntegerDigits - integer.size(), '0');
  std::string text = integer;
  if (p.point) {
    std::string fraction = FractionDigits(d, p.fractionPlaces);
    while (static_cast<int>(fraction.size()) > p.minFractionDigits && fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

}  // namespace

std::string FormatNum(double value, std::string_view pattern) {
  if (auto special = NonFiniteText(value, false)) return *special;
  const NumberPattern p = ParsePattern(pattern);
  Decimal d = ExactDecimal(std::fabs(value));
  std::string body;
  if (!p.scientific) {
    RoundToPlace(d, -p.fractionPlaces);
    body = PlainDigits(d, p);
  } else {
    const int integerPlaces = (p.integerPlaces + p.fractionPlaces == 0) ? 1 : p.integerPlaces;
    // The exponent puts as many digits in front of the mark as the pattern
    // has places there; rounding may carry into a new leading digit.
    int exponent = d.digits.empty() ? 0 : d.lead - (integerPlaces - 1);
    RoundToPlace(d, exponent - p.fractionPlaces);
    if (!d.digits.empty()) exponent = d.lead - (integerPlaces - 1);
    d.lead -= exponent;
    body = PlainDigits(d, p);
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < p.minExponentDigits)
      digits.insert(0, p.minExponentDigits - digits.size(), '0');
    body += "E";
    body += exponent < 0 ? "-" : (p.plusInExponent ? "+" : "");
    body += digits;
  }
  const bool negative = value < 0 && !d.digits.empty();
  return p.prefix + (negative ? "-" : "") + body + p.suffix;
}

// --- Small text routines ---------------------------------------------------

void StripQuotes(std::string& text, int16_t flag) {
  std::string_view s = TrimBlanks(text);
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  std::string result(s);
  if (flag == 1) result = '"' + result + '"';
  text = std::move(result);
}

std::string StripQuotesCopy(std::string_view text, int16_t flag) {
  std::string s(text);
  StripQuotes(s, flag);
  return s;
}

// --- Tests of texts --------------------------------------------------------

int16_t IsIntegerText(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty()) return 0;
  return std::all_of(s.begin(), s.end(), IsDigit) ? 1 : 0;
}

int16_t IsNumberText(std::string_view text) {
  if (IsIntegerText(text) == 1) return 1;
  std::string s = Upper(TrimBlanks(text));
  if (const size_t e = s.find('E'); e != std::string::npos) {
    if (IsIntegerText(std::string_view(s).substr(e + 1)) != 1) return 0;
    const std::string_view mantissa = std::string_view(s).substr(0, e);
    if (mantissa.empty() || TrimBlanks(mantissa).size() != mantissa.size()) return 0;
    s = std::string(mantissa);
    if (IsIntegerText(s) == 1) return 1;
  }
  const size_t comma = s.find(','), point = s.find('.');
  size_t p = std::string::npos;
  if (comma != std::string::npos && point != std::string::npos)
    p = std::max(comma, point);
  else if (comma != std::string::npos)
    p = comma;
  else
    p = point;
  if (p == std::string::npos) return IsIntegerText(s);
  if (IsIntegerText(std::string_view(s).substr(p + 1)) != 1) return 0;
  const std::string_view head = std::string_view(s).substr(0, p);
  if (head.empty() || head == "+" || head == "-") return 1;
  return IsIntegerText(head);
}

int16_t IsCsvNumberText(std::string_view text) {
  const std::string s = Upper(TrimBlanks(text));
  if (s.empty()) return -1;
  int blanks = 0, es = 0, marks = 0, pluses = 0, minuses = 0;
  for (char c : s) {
    switch (c) {
      case ' ':
        ++blanks;
        break;
      case 'E':
        ++es;
        break;
      case '.':
      case ',':
        ++marks;
        break;
      case '+':
        ++pluses;
        break;
      case '-':
        ++minuses;
        break;
      default:
        if (!IsDigit(c)) return 0;
    }
  }
  return (blanks == 0 && es <= 1 && marks <= 1 && pluses <= 2 && minuses <= 2) ? 1 : 0;
}

void ToDecimalMark(std::string& text, char mark) {
  std::string s(TrimBlanks(text));
  const char other = mark == ',' ? '.' : ',';
  if (const size_t p = s.find(other); p != std::string::npos) s[p] = mark;
  text = std::move(s);
}

void TabsToBlanks(std::string& text) { std::replace(text.begin(), text.end(), '\t', ' '); }

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string FormatNumSignificant(double value, std::string_view pattern) {
  std::string s = FormatNum(value, pattern);
  if (value == 0 || !std::isfinite(value) || s.find_first_of("123456789") != std::string::npos) return s;
  const double magnitude = std::fabs(value);
  std::string pick;
  if (magnitude >= 1e-4) {
    const int decimals = 2 - static_cast<int>(std::floor(std::log10(magnitude)));
    pick = "0." + std::string(static_cast<size_t>(decimals), '0');
  } else {
    pick = "0.00E-00";
  }
  return FormatNum(value, pick);
}

std::string FormatNumFourSignificant(double value, std::string_view pattern) {
  std::string s = FormatNum(value, pattern);
  if (value == 0 || !std::isfinite(value)) return s;
  const size_t lead = s.find_first_of("123456789");
  int shown = 0;
  if (lead != std::string::npos)
    for (size_t i = lead; i < s.size() && s[i] != 'E'; ++i) shown += s[i] >= '0' && s[i] <= '9' ? 1 : 0;
  return shown >= 4 ? s : FormatNum(value, "0.00000E+00");
}

std::string SinglePrecisionPattern(double value, std::string_view pattern) {
  constexpr int kSingleDigits = 7;
  std::string p(pattern);
  const size_t dot = p.find('.');
  if (dot == std::string::npos || p.find_first_of("Ee") != std::string::npos) return p;
  size_t end = dot + 1;
  while (end < p.size() && (p[end] == '0' || p[end] == '#')) ++end;
  const int decimals = static_cast<int>(end - dot - 1);
  const float single = static_cast<float>(value);
  if (decimals == 0 || single == 0 || !std::isfinite(single)) return p;
  // The whole digits as the pattern writes them, leading zeros aside.
  const std::string s = FormatNum(single, p);
  const size_t lead = s.find_first_of("123456789");
  const size_t mark = s.find('.');
  const int whole = lead == std::string::npos || mark == std::string::npos || lead > mark
                        ? 0
                        : static_cast<int>(std::count_if(s.begin() + static_cast<std::ptrdiff_t>(lead),
                                                         s.begin() + static_cast<std::ptrdiff_t>(mark),
                                                         [](char c) { return c >= '0' && c <= '9'; }));
  if (whole + decimals <= kSingleDigits) return p;
  const size_t kept = static_cast<size_t>(std::max(0, kSingleDigits - whole));
  return p.substr(0, kept == 0 ? dot : dot + 1 + kept) + p.substr(end);
}

std::string FormatNumSingle(double value, std::string_view pattern) {
  const double single = static_cast<float>(value);
  return FormatNum(single, SinglePrecisionPattern(single, pattern));
}

namespace {

// A simulated value and its error as they are printed (the error empty
// where it is dropped).
struct SimulatedParts {
  std::string value, error;
};

SimulatedParts SimulatedValueParts(double value, double error, int decimals) {
  const auto fixed = [](double v, int d) {
    return std::string(
        TrimBlanks(FormatNum(v, d > 0 ? "#######0." + std::string(static_cast<size_t>(d), '0') : "#######0")));
  };
  if (!(error > 0) || !std::isfinite(error) || !std::isfinite(value)) return {fixed(value, decimals), ""};
  // The error to one significant digit, m 10^k: 0.00098 is 0.001.
  int k = static_cast<int>(std::floor(std::log10(error)));
  double m = std::round(error / std::pow(10.0, k));
  if (m >= 10) {
    m = 1;
    ++k;
  }
  // Two places and more below the value's last, the error is swamped by
  // the value's own rounding.
  if (k < -decimals - 1) return {fixed(value, decimals), ""};
  const double unit = std::pow(10.0, k);
  // (+ 0 so that a value rounded to zero is not written "-0")
  if (k > 0) return {fixed(std::round(value / unit) * unit + 0.0, 0), fixed(m * unit, 0)};
  return {fixed(value, std::min(-k, decimals)), fixed(m * unit, -k)};
}

}  // namespace

std::string SimulatedValueText(double value, double error, int decimals, std::string_view label) {
  const SimulatedParts p = SimulatedValueParts(value, error, decimals);
  return p.error.empty() ? p.value : p.value + " (" + std::string(label) + p.error + ")";
}

double SimulatedValueShown(double value, double error, int decimals) {
  return CNumberValue(SimulatedValueParts(value, error, decimals).value);
}

}  // namespace tav
