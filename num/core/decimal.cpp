#include "num/core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace tav {
namespace {

__extension__ typedef unsigned __int128 U128;

constexpr uint32_t kPow10[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// An unsigned integer of up to 12 words of 32 bits, low word first, with n
// words in use (no high zero words). Exact results of the decimal operations
// need at most 9 words: a 96-bit mantissa times 10^57 for a quotient.
struct Big {
  static constexpr int kWords = 12;
  uint32_t w[kWords] = {};
  int n = 0;

  static Big Of(uint32_t lo, uint32_t mid, uint32_t hi) {
    Big b;
    b.w[0] = lo;
    b.w[1] = mid;
    b.w[2] = hi;
    b.n = 3;
    b.Trim();
    return b;
  }
  static Big Of64(uint64_t v) { return Of(static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32), 0); }

  void Trim() {
    while (n > 0 && w[n - 1] == 0) --n;
  }
  bool IsZero() const { return n == 0; }
  bool IsOdd() const { return n > 0 && (w[0] & 1u); }
  bool Fits96() const { return n <= 3; }

  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      const uint64_t t = static_cast<uint64_t>(w[i]) * m + carry;
      w[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) w[n++] = static_cast<uint32_t>(carry);
  }
  void MulPow10(int k) {
    for (; k >= 9; k -= 9) MulSmall(kPow10[9]);
    if (k > 0) MulSmall(kPow10[k]);
  }
  // Divides in place and returns the remainder.
  uint32_t DivSmall(uint32_t d) {
    uint64_t rem = 0;
    for (int i = n - 1; i >= 0; --i) {
      const uint64_t t = (rem << 32) | w[i];
      w[i] = static_cast<uint32_t>(t / d);
      rem = t % d;
    }
    Trim();
    return static_cast<uint32_t>(rem);
  }
  void AddSmall(uint32_t a) {
    uint64_t carry = a;
    for (int i = 0; i < n && carry; ++i) {
      const uint64_t t = static_cast<uint64_t>(w[i]) + carry;
      w[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) w[n++] = static_cast<uint32_t>(carry);
  }
  void Add(const Big& b) {
    const int m = std::max(n, b.n);
    uint64_t carry = 0;
    for (int i = 0; i < m; ++i) {
      const uint64_t t = static_cast<uint64_t>(i < n ? w[i] : 0) + (i < b.n ? b.w[i] : 0) + carry;
      w[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    n = m;
    if (carry) w[n++] = static_cast<uint32_t>(carry);
  }
  // *this - b; requires *this >= b.
  void Sub(const Big& b) {
    int64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      int64_t t = static_cast<int64_t>(w[i]) - (i < b.n ? b.w[i] : 0) - borrow;
      borrow = t < 0;
      if (t < 0) t += static_cast<int64_t>(1) << 32;
      w[i] = static_cast<uint32_t>(t);
    }
    Trim();
  }
  static int Cmp(const Big& a, const Big& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
  }
  static Big Mul(const Big& a, const Big& b) {
    Big r;
    if (a.IsZero() || b.IsZero()) return r;
    for (int i = 0; i < a.n; ++i) {
      uint64_t carry = 0;
      for (int j = 0; j < b.n; ++j) {
        const uint64_t t = static_cast<uint64_t>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
        r.w[i + j] = static_cast<uint32_t>(t);
        carry = t >> 32;
      }
      r.w[i + b.n] = static_cast<uint32_t>(carry);
    }
    r.n = a.n + b.n;
    r.Trim();
    return r;
  }
  // Divides in place by a divisor below 2^96 and returns the remainder. Each
  // step divides (remainder, next word), which is below 2^128.
  U128 DivBy(U128 d) {
    U128 rem = 0;
    for (int i = n - 1; i >= 0; --i) {
      const U128 t = (rem << 32) | w[i];
      w[i] = static_cast<uint32_t>(t / d);
      rem = t % d;
    }
    Trim();
    return rem;
  }
};

struct Parts {
  Big mag;
  int scale = 0;
  bool negative = false;
};

Parts Split(const Decimal& d) { return {Big::Of(d.lo(), d.mid(), d.hi()), d.scale(), d.negative()}; }

U128 ToU128(const Big& b) {
  U128 v = 0;
  for (int i = b.n - 1; i >= 0; --i) v = (v << 32) | b.w[i];
  return v;
}

Decimal Make(const Big& mag, int scale, bool negative) {
  return Decimal::FromParts(mag.n > 0 ? mag.w[0] : 0, mag.n > 1 ? mag.w[1] : 0, mag.n > 2 ? mag.w[2] : 0, scale,
                            negative && !mag.IsZero());
}

DecimalResult Overflowed(bool negative) {
  return {negative ? Negate(Decimal::Max()) : Decimal::Max(), DecimalStatus::Overflow};
}

// The rounding rule of the header: the exact value is mag / 10^scale, plus a
// positive amount below one unit of its last place when sticky is set (a
// quotient's remainder). Digits are dropped until the scale is at most 28
// and the mantissa fits in 96 bits; the last dropped digit and whether any
// digit below it (or the remainder) was non-zero decide the rounding, once.
// A sticky remainder needs at least one dropped digit, which every caller
// ensures by handing in a scale above 28.
DecimalResult Normalize(Big mag, int scale, bool sticky, bool negative) {
  bool dropped = false;
  uint32_t roundDigit = 0;
  bool rest = sticky;
  while (scale - Decimal::kMaxScale >= 9) {
    const uint32_t r = mag.DivSmall(kPow10[9]);
    rest = rest || roundDigit != 0 || r % kPow10[8] != 0;
    roundDigit = r / kPow10[8];
    scale -= 9;
    dropped = true;
  }
  auto dropOne = [&] {
    rest = rest || roundDigit != 0;
    roundDigit = mag.DivSmall(10);
    --scale;
    dropped = true;
  };
  while (scale > Decimal::kMaxScale) dropOne();
  while (!mag.Fits96()) {
    if (scale == 0) return Overflowed(negative);
    dropOne();
  }
  if (dropped && (roundDigit > 5 || (roundDigit == 5 && (rest || mag.IsOdd())))) {
    mag.AddSmall(1);
    if (!mag.Fits96()) {  // rounded up to 2^96: one place less, rounding the exact value again
      if (scale == 0) return Overflowed(negative);
      const uint32_t r = mag.DivSmall(10);  // 2^96 = ...0336: r is 6, the exact value lies just below
      --scale;
      if (r >= 5) mag.AddSmall(1);
    }
  }
  const bool inexact = dropped && (roundDigit != 0 || rest);
  DecimalStatus status = DecimalStatus::Exact;
  if (inexact) status = mag.IsZero() ? DecimalStatus::Underflow : DecimalStatus::Rounded;
  return {Make(mag, scale, negative), status};
}

// Both magnitudes brought to the larger scale (exact: at most 28 places).
void Align(Parts& a, Parts& b) {
  if (a.scale < b.scale) {
    a.mag.MulPow10(b.scale - a.scale);
    a.scale = b.scale;
  } else if (b.scale < a.scale) {
    b.mag.MulPow10(a.scale - b.scale);
    b.scale = a.scale;
  }
}

DecimalResult AddSigned(const Decimal& x, const Decimal& y, bool negateY) {
  Parts a = Split(x), b = Split(y);
  if (negateY) b.negative = !b.negative;
  Align(a, b);
  if (a.negative == b.negative) {
    a.mag.Add(b.mag);
    return Normalize(a.mag, a.scale, false, a.negative);
  }
  const int c = Big::Cmp(a.mag, b.mag);
  if (c >= 0) {
    a.mag.Sub(b.mag);
    return Normalize(a.mag, a.scale, false, a.negative);
  }
  b.mag.Sub(a.mag);
  return Normalize(b.mag, b.scale, false, b.negative);
}

}  // namespace

const char* ToString(DecimalStatus s) {
  switch (s) {
    case DecimalStatus::Exact:
      return "exact";
    case DecimalStatus::Rounded:
      return "rounded";
    case DecimalStatus::Underflow:
      return "underflow";
    case DecimalStatus::Overflow:
      return "overflow";
    case DecimalStatus::DivisionByZero:
      return "division by zero";
    case DecimalStatus::NotANumber:
      return "not a number";
  }
  return "?";
}

Decimal::Decimal(int64_t value) {
  const uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  lo_ = static_cast<uint32_t>(m);
  mid_ = static_cast<uint32_t>(m >> 32);
  negative_ = value < 0;
}

Decimal Decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, int scale, bool negative) {
  Decimal d;
  d.lo_ = lo;
  d.mid_ = mid;
  d.hi_ = hi;
  d.scale_ = static_cast<uint8_t>(std::clamp(scale, 0, kMaxScale));
  d.negative_ = negative;
  return d;
}

Decimal Decimal::Max() { return FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, false); }

std::string Decimal::ToString() const {
  Big m = Big::Of(lo_, mid_, hi_);
  std::string digits;
  while (!m.IsZero()) digits.push_back(static_cast<char>('0' + m.DivSmall(10)));
  while (static_cast<int>(digits.size()) <= scale_) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  if (scale_ > 0) digits.insert(digits.end() - scale_, '.');
  return (negative_ && !isZero() ? "-" : "") + digits;
}

DecimalResult Add(const Decimal& a, const Decimal& b) { return AddSigned(a, b, false); }
DecimalResult Subtract(const Decimal& a, const Decimal& b) { return AddSigned(a, b, true); }

DecimalResult Multiply(const Decimal& a, const Decimal& b) {
  const Parts x = Split(a), y = Split(b);
  return Normalize(Big::Mul(x.mag, y.mag), x.scale + y.scale, false, x.negative != y.negative);
}

DecimalResult Divide(const Decimal& a, const Decimal& b) {
  if (b.isZero()) return {Decimal(), DecimalStatus::DivisionByZero};
  Parts x = Split(a);
  const Parts y = Split(b);
  const bool negative = x.negative != y.negative;
  const int ideal = std::clamp(x.scale - y.scale, 0, Decimal::kMaxScale);
  if (x.mag.IsZero()) return {Decimal::FromParts(0, 0, 0, ideal, false), DecimalStatus::Exact};
  // The quotient at 29 places: (ma / 10^sa) / (mb / 10^sb) x 10^29.
  x.mag.MulPow10(Decimal::kMaxScale + 1 + y.scale - x.scale);
  const U128 rem = x.mag.DivBy(ToU128(y.mag));
  DecimalResult r = Normalize(x.mag, Decimal::kMaxScale + 1, rem != 0, negative);
  if (r.status != DecimalStatus::Exact) return r;
  Parts q = Split(r.value);
  while (q.scale > ideal && !q.mag.IsZero()) {
    Big t = q.mag;
    if (t.DivSmall(10) != 0) break;
    q.mag = t;
    --q.scale;
  }
  if (q.mag.IsZero()) q.scale = ideal;
  return {Make(q.mag, q.scale, negative), DecimalStatus::Exact};
}

int Compare(const Decimal& a, const Decimal& b) {
  if (a.isZero() && b.isZero()) return 0;
  const bool na = a.negative() && !a.isZero(), nb = b.negative() && !b.isZero();
  if (na != nb) return na ? -1 : 1;
  Parts x = Split(a), y = Split(b);
  Align(x, y);
  const int c = Big::Cmp(x.mag, y.mag);
  return na ? -c : c;
}

Decimal Abs(const Decimal& a) { return Decimal::FromParts(a.lo(), a.mid(), a.hi(), a.scale(), false); }

Decimal Negate(const Decimal& a) {
  return Decimal::FromParts(a.lo(), a.mid(), a.hi(), a.scale(), !a.negative() && !a.isZero());
}

DecimalResult DecimalFromDouble(double x, int exponentShift) {
  if (!std::isfinite(x)) return {Decimal(), DecimalStatus::NotANumber};
  if (x == 0) return {Decimal(), DecimalStatus::Exact};
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  // "d.ddddde+XX": the digits, then the exponent of the first one.
  uint64_t digits = 0;
  int count = 0;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    ++count;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
  const bool negative = x < 0;
  // value = digits x 10^e
  const long e = static_cast<long>(exponent) - (count - 1) + exponentShift;
  if (e >= 0) {
    if (count + e > 29) return Overflowed(negative);  // at least 10^29 > 2^96
    Big mag = Big::Of64(digits);
    mag.MulPow10(static_cast<int>(e));
    return Normalize(mag, 0, false, negative);
  }
  // Below 10^(count - scale) <= 1e-29 < 0.5e-28: rounds to zero.
  if (count + e < -Decimal::kMaxScale - 1)
    return {Decimal::FromParts(0, 0, 0, Decimal::kMaxScale, false), DecimalStatus::Underflow};
  return Normalize(Big::Of64(digits), static_cast<int>(-e), false, negative);
}

double ToDouble(const Decimal& value, int exponentShift) {
  if (value.isZero()) return value.negative() ? -0.0 : 0.0;
  Big m = Big::Of(value.lo(), value.mid(), value.hi());
  char digits[40];
  int count = 0;
  while (!m.IsZero()) digits[count++] = static_cast<char>('0' + m.DivSmall(10));
  std::reverse(digits, digits + count);
  const long e = static_cast<long>(exponentShift) - value.scale();
  char text[80];
  std::memcpy(text, digits, static_cast<size_t>(count));
  const auto tail = std::to_chars(text + count + 1, text + sizeof text, e);
  text[count] = 'e';
  double d = 0;
  const auto r = std::from_chars(text, tail.ptr, d);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double's range: the digits have at most 29 places, so the
    // exponent's sign tells which end was passed.
    d = e > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value.negative() ? -d : d;
}

DecimalResult DecimalFromString(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Big mag;
  int scale = 0, digitCount = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (mag.n >= Big::kWords - 1) return {Decimal(), DecimalStatus::NotANumber};  // far beyond any range
      mag.MulSmall(10);
      mag.AddSmall(static_cast<uint32_t>(c - '0'));
      ++digitCount;
      if (point) ++scale;
    } else {
      return {Decimal(), DecimalStatus::NotANumber};
    }
  }
  if (digitCount == 0) return {Decimal(), DecimalStatus::NotANumber};
  mag.Trim();
  return Normalize(mag, scale, false, negative);
}

}  // namespace tav
