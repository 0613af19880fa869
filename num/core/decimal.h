#pragma once
// A scaled decimal number: value = (-1)^negative x mantissa / 10^scale, with
// a 96-bit unsigned integer mantissa and a scale of 0 to 28. It holds 28 to
// 29 significant digits and magnitudes up to Max() = 2^96 - 1 =
// 79228162514264337593543950335 (about 7.9e28); the smallest step is 1e-28.
// The matrix inversion does its elimination in it.
//
// Rounding. Every operation first forms its exact result v (for a quotient,
// as many digits as needed and whether a remainder is left). The result is v
// at the operation's natural scale p: max(sa, sb) for a sum or difference,
// sa + sb for a product, 28 for a quotient, the number of digits after the
// point for a text, and whatever the shortest decimal of a double needs.
// When v does not fit there (p above 28, or a mantissa of 2^96 or more), the
// scale is lowered to the largest s <= 28 at which v rounded to s decimal
// places has a mantissa below 2^96, and v is rounded to s places once, from
// its exact value: to the nearer neighbour, and from exactly halfway to the
// neighbour whose last digit is even (round half to even). No rounding
// happens twice. An exact quotient keeps the smallest scale at or above
// clamp(sa - sb, 0, 28) at which it is exact (so 1.00 / 2 = 0.50 and
// 1 / 4 = 0.25). A zero result is never negative.
//
// Status. Exact: the value is v. Rounded: v was rounded. Underflow: a v that
// is not 0 rounded to 0 (below 0.5e-28 in magnitude). Overflow: v does not
// fit even at scale 0 (|v| rounds to 2^96 or more); the value is then Max()
// with v's sign. DivisionByZero: the value is 0. NotANumber: a double that
// is NaN or infinite, or a text that is no decimal number; the value is 0.
// Nothing is thrown and no state is kept between calls.
#include <cstdint>
#include <string>
#include <string_view>

namespace tav {

// clang-format off
enum class [[nodiscard]] DecimalStatus { Exact, Rounded, Underflow, Overflow, DivisionByZero, NotANumber };
// clang-format on

const char* ToString(DecimalStatus s);

class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;  // 0
  // A whole number; every int64_t fits.
  explicit Decimal(int64_t value);
  // The mantissa's three 32-bit words, low first. A scale above 28 is taken as 28.
  static Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, int scale, bool negative);
  static Decimal Max();  // 79228162514264337593543950335

  uint32_t lo() const { return lo_; }
  uint32_t mid() const { return mid_; }
  uint32_t hi() const { return hi_; }
  int scale() const { return scale_; }
  bool negative() const { return negative_; }
  bool isZero() const { return (lo_ | mid_ | hi_) == 0; }

  // The exact value as plain text with scale() digits after the point
  // ("-12.50", "0.0001"), for tests and diagnostics; the suite's output
  // goes through its own number routines.
  std::string ToString() const;

 private:
  uint32_t lo_ = 0, mid_ = 0, hi_ = 0;
  uint8_t scale_ = 0;
  bool negative_ = false;
};

struct [[nodiscard]] DecimalResult {
  Decimal value;
  DecimalStatus status = DecimalStatus::Exact;
};

DecimalResult Add(const Decimal& a, const Decimal& b);
DecimalResult Subtract(const Decimal& a, const Decimal& b);
DecimalResult Multiply(const Decimal& a, const Decimal& b);
DecimalResult Divide(const Decimal& a, const Decimal& b);

// Compares values, not representations: 1.0 and 1.00 are equal. -1, 0 or 1.
int Compare(const Decimal& a, const Decimal& b);
inline bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
inline bool operator!=(const Decimal& a, const Decimal& b) { return Compare(a, b) != 0; }
inline bool operator<(const Decimal& a, const Decimal& b) { return Compare(a, b) < 0; }
inline bool operator<=(const Decimal& a, const Decimal& b) { return Compare(a, b) <= 0; }
inline bool operator>(const Decimal& a, const Decimal& b) { return Compare(a, b) > 0; }
inline bool operator>=(const Decimal& a, const Decimal& b) { return Compare(a, b) >= 0; }
Decimal Abs(const Decimal& a);
Decimal Negate(const Decimal& a);

// x x 10^exponentShift as a decimal. The double is taken as its shortest
// decimal text that reads back as the same double (at most 17 significant
// digits: 0.1 gives exactly 0.1), whose point is then moved by the shift,
// which is exact; the result is that decimal value under the rounding rule
// above. So no double loses more than the decimal's own resolution, and
// values outside the decimal's range can be brought into it by a shift
// without any rounding of their digits.
DecimalResult DecimalFromDouble(double x, int exponentShift = 0);
// The double nearest to value x 10^exponentShift (ties to even), +-infinity
// beyond the double's range and a signed zero below it.
double ToDouble(const Decimal& value, int exponentShift = 0);
// Plain decimal text: an optional "-" or "+", digits, optionally "." and
// digits ("-0.125", "12.", ".5"); no blanks, no exponent.
DecimalResult DecimalFromString(std::string_view text);

}  // namespace tav
