#include "text/core/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"
#include "tests/support/tolerance.h"
#include "text/core/numtext_reference.h"
#include "text/core/observation_label.h"

namespace tav {
namespace {

// Puts the whole program into a decimal-comma world while a test runs; the
// number routines must keep "." in it.
class NumText : public test::CommaLocaleTest {};

// ---------------------------------------------------------------------------

TEST_F(NumText, NumToTextWritesPointAndFifteenDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {3, " 3"},
      {1990, " 1990"},
      {-7, "-7"},
      {-2.5, "-2.5"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {1e-5, " .00001"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3, " .333333333333333"},
      {-2.0 / 3, "-.666666666666667"},
      {123456789.123456789, " 123456789.123457"},
      {99999999999999.95, " 100000000000000"},
      {1e20, " 100000000000000000000"},
      {-1234567890123456789.0, "-1234567890123460000"},
      // At most 28 decimal places: tiny values lose their last digits.
      {1e-28, " .0000000000000000000000000001"},
      {1.23456789012345e-20, " .0000000000000000000123456789"},
      {4e-29, " 0"},
      {-6e-29, "-.0000000000000000000000000001"},
      // Beyond what the plain form holds: exponent form.
      {0x1p96, " 7.92281625142643E+28"},
      {-1e30, "-1E+30"},
      {1.5e300, " 1.5E+300"},
      {-1.7976931348623157e308, "-1.79769313486231E+308"},  // cut, so that it reads back
      {std::nan(""), " NaN"},
      {inf, " Inf"},
      {-inf, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToText(c.value), c.text) << c.text;
}

// NumToChars takes a short road for most values and must never part from
// NumToText: every value of the table above, values of every bit pattern,
// values as text files write them (few decimals, any magnitude), computed
// values (more digits than 15, rounded on the short road too), and the
// neighbours of powers of ten, where rounding to 15 digits carries over.
// A single-precision value keeps only the digits it holds: the shortest
// decimal that reads back to the same float, in NumToText's form.
TEST_F(NumText, SingleToTextWritesTheDigitsAFloatHolds) {
  const std::pair<float, const char*> cases[] = {
      {1.897468f, " 1.897468"},          {0.1f, " .1"},  {-2.5e-5f, "-.000025"}, {16777216.0f, " 16777216"},
      {3.4028235e38f, " 3.4028235E+38"}, {1e-30f, " 0"}, {0.0f, " 0"},           {-1.0f / 3, "-.33333334"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(SingleToText(value), text) << value;
  EXPECT_EQ(SingleToText(std::numeric_limits<float>::infinity()), NumToText(std::numeric_limits<double>::infinity()));
  // NumToText of the same float, widened, shows the noise of the widening.
  EXPECT_EQ(NumToText(static_cast<double>(1.897468f)), " 1.89746797084808");
}

TEST_F(NumText, NumToCharsWritesWhatNumToTextWrites) {
  std::vector<double> values = {
      0.0,  -0.0,  3,     -2.5,   0.5,    1e-5,  0.1 + 0.2, 1.0 / 3,         99999999999999.95,
      1e20, 1e-28, 4e-29, -6e-29, 0x1p96, -1e30, 5e-324,    0x1p96 - 0x1p43, 1e-29};
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 200000; ++i) {
    const double bits = std::bit_cast<double>(random());
    values.push_back(bits);
    // A decimal with up to 17 digits and an exponent within the plain form.
    const auto digits = static_cast<double>(random() % 100000000000000000ULL);
    const int scale = static_cast<int>(random() % 70) - 45;
    values.push_back((random() & 1 ? -1 : 1) * digits * std::pow(10.0, scale));
    values.push_back(std::round(std::ldexp(static_cast<double>(random() % 2000001) - 1000000, 0)) / 1e6);
    // A computed value, with all 17 digits, of any magnitude the plain form
    // shows.
    values.push_back(std::exp(std::ldexp(static_cast<double>(random() % 2000001) - 1000000, -14)));
  }
  for (int e = -30; e <= 28; ++e) {
    const double p = std::pow(10.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * (1 - 5e-16), p * (1 + 5e-16)})
      values.push_back(v);
  }
  int differing = 0;
  for (double v : values) {
    char text[kNumTextChars];
    const std::string fast(text, NumToChars(text, v));
    if (fast != NumToText(v) && ++differing <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << fast;
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(NumText, NumToTextReadsBack) {
  for (double v : {0.1, -0.5, 1.0 / 7, 6.02214076e23, -1.602176634e-19, 0x1p96, 1e-14, 1.7976931348623157e308}) {
    const NumberReading r = ReadNumber(NumToText(v));
    EXPECT_TRUE(r.valid) << NumToText(v);
    EXPECT_CLOSE(r.value, v, test::Rel(1e-14)) << NumToText(v);
  }
}

// Where the 28 decimal places would cut a value's 15 significant digits or
// round it to 0, the exponent form keeps them; every other value is as
// NumToText writes it.
TEST_F(NumText, NumToTextKeepingDigitsWritesTinyValuesWithAnExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.1645641331402965e-53, " 2.1645641331403E-53"},
      {-1e-200, "-1E-200"},
      {1.234567890123456e-15, " 1.23456789012346E-15"},
      {9.99999999999999e-15, " 9.99999999999999E-15"},
      {9.999999999999999e-15, " .00000000000001"},  // 1E-14 to 15 digits, held whole
      {-1.23456789012345e-14, "-.0000000000000123456789012345"},
      {4e-29, " 4E-29"},
      // Subnormal values hold fewer digits than 15: they get the ones they
      // hold, here of 1e-160 squared, not " 9.99988867182683E-321".
      {5e-324, " 5E-324"},
      {1e-160 * 1e-160, " 1E-320"},
      {1e-160 * 1.2345e-160, " 1.2347E-320"},  // 1.2345E-320 rounded to a subnormal
      {-1.2345678901234567e-310, "-1.23456789012346E-310"},
      {0.5, " .5"},
      {1e300, " 1E+300"},
      {0.0, " 0"},
      {std::nan(""), " NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToTextKeepingDigits(c.value), c.text) << c.text;
  for (int e = -307; e <= -14; ++e) {
    const double v = -1.2345678901234567 * std::pow(10.0, e);
    const NumberReading r = ReadNumber(NumToTextKeepingDigits(v));
    EXPECT_TRUE(r.valid) << NumToTextKeepingDigits(v);
    EXPECT_CLOSE(r.value, v, test::Rel(5e-15)) << NumToTextKeepingDigits(v);
  }
}

// NumToText's text where it reads back to the very double; every other
// value the shortest text that does, however small or large; and ReadNumber
// (as the imports) gives the same double back from either.
TEST_F(NumText, NumToTextExactReadsBackToTheSameDouble) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.5, " .5"},  // NumToText's texts where they read back
      {-1234567.25, "-1234567.25"},
      {1e30, " 1E+30"},
      {-1e-25, "-.0000000000000000000000001"},
      {0.0, " 0"},
      {-0.0, " 0"},
      {1.234e-30, " 1.234E-30"},  // cut to 28 decimal places by NumToText
      {1e-300, " 1E-300"},
      {5e-324, " 5E-324"},
      {0x1p96, " 7.922816251426434E+28"},  // more than 15 digits
      {-1.7976931348623157e308, "-1.7976931348623157E+308"},
      {0.1 + 0.2, " .30000000000000004"},
      {123456789012345680.0, " 1.2345678901234568E+17"},
      {std::nan(""), " NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToTextExact(c.value), c.text) << c.text;
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(random());
    if (!std::isfinite(v)) continue;
    const std::string text = NumToTextExact(v);
    const NumberReading r = ReadNumber(text);
    ASSERT_TRUE(r.valid) << text;
    ASSERT_EQ(r.value, v) << text;
    char buffer[kNumTextChars];
    ASSERT_EQ(std::string(buffer, NumToCharsExact(buffer, v)), text);
  }
}

// Over the sizes of data sets' values, where the text is formed without
// reading it back: NumToText's text exactly where it reads back, else the
// shortest text that does. Full-precision draws, the same cut to 15, 16 and
// 17 digits (where NumToText's rounding just does or does not read back),
// and the neighbours of powers of ten, where the count of places changes.
TEST_F(NumText, NumToTextExactIsNumToTextWhereThatReadsBackOverTheSizesOfData) {
  const auto expected = [](double v) {
    const std::string text = NumToText(v);
    const NumberReading r = ReadNumber(text);
    if (r.valid && r.value == v) return text;
    return (v < 0 ? "" : " ") + NumToFileText(v);
  };
  std::vector<double> values;
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> power(-8, 19);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::pow(10.0, power(random)) * (i % 2 ? -1 : 1);
    values.push_back(v);
    for (const int digits : {15, 16, 17}) {
      char cut[40];
      const auto end = std::to_chars(cut, cut + sizeof cut, v, std::chars_format::scientific, digits - 1).ptr;
      double back = 0;
      std::from_chars(cut, end, back);
      values.push_back(back);
    }
  }
  for (int p = -8; p <= 19; ++p) {
    double below = std::pow(10.0, p), above = below;
    values.push_back(below);
    for (int step = 0; step < 3; ++step) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e300);
      values.insert(values.end(), {below, above});
    }
  }
  for (const double v : values) ASSERT_EQ(NumToTextExact(v), expected(v)) << NumToFileText(v);
}

// The pattern's text while it shows the value to within half a percent;
// beyond that, tiny or huge, the exponent form with the digits asked for.
TEST_F(NumText, FormatNumAnySizeKeepsTinyAndHugeValuesReadable) {
  const struct {
    double value;
    const char* pattern;
    int digits;
    const char* text;
  } cases[] = {
      {64.1234567, "##########0.#####", 15, "64.12346"},
      {0.0012345, "##########0.#####", 15, "0.00123"},
      {0.0005, "##########0.#####", 15, "0.0005"},
      {0.00012345, "##########0.#####", 15, "1.2345E-04"},
      {1.2345678901234567e-150, "##########0.#####", 15, "1.23456789012346E-150"},
      {-5.1e150, "################0.#####", 15, "-5.1E+150"},
      {0x1p96, "################0", 15, "7.92281625142643E+28"},
      {1e20, "################0", 15, "100000000000000000000"},
      {3.2e-5, "#############0.0000", 4, "3.2E-05"},
      {1.2345678e-5, "#############0.0000", 4, "1.235E-05"},
      {0.3989423, "#############0.0000", 4, "0.3989"},
      {1e-160 * 1e-160, "0.#####", 15, "1E-320"},
      {0.0, "##########0.#####", 15, "0."},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumAnySize(c.value, c.pattern, c.digits), c.text) << c.value;
  // By default the shortest text that reads back to the very value.
  EXPECT_EQ(FormatNumAnySize(3000 * 1e150, "################0.#####"), "2.9999999999999998E+153");
  for (const double scale : {1e-300, 1e-170, 1e-150, 1e150, 1e300}) {
    const double v = -1.2345678901234567 * scale;
    const NumberReading r = ReadNumber(FormatNumAnySize(v, "################0.#####"));
    ASSERT_TRUE(r.valid) << scale;
    EXPECT_EQ(r.value, v) << scale;
  }
}

// An estimate keeps four significant digits: the pattern's text while its
// decimals show them, six digits in exponent form where they would not.
TEST_F(NumText, FormatNumFourSignificantKeepsTheDigitsOfSmallEstimates) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {0.0107613, "###########0.000000", "0.010761"},
      {0.00123456, "###########0.000000", "0.001235"},
      {-0.00061904, "###########0.000000", "-6.19040E-04"},
      {1.07613e-6, "###########0.000000", "1.07613E-06"},
      {1.07613e-8, "###########0.000000", "1.07613E-08"},
      {0.0001, "###########0.000000", "1.00000E-04"},
      {123.4, "#######0.00", "123.40"},
      {0.0, "###########0.000000", "0.000000"},
      {-7.963, "#######0.000", "-7.963"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(TrimBlanks(FormatNumFourSignificant(c.value, c.pattern))), c.text) << c.value;
}

// A value kept in single precision shows the seven significant digits a
// float carries, never an eighth that is the float's rounding: the fixed
// decimals are cut where the whole digits leave fewer, an exponent pattern
// names its own digits.
TEST_F(NumText, FormatNumSingleWritesTheSevenDigitsAFloatCarries) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {81.48233381189675, "############0.000000", "81.48233"},
      {-81.48233381189675, "############0.000000", "-81.48233"},
      {1.48233381189675, "############0.000000", "1.482334"},
      {0.081234, "############0.000000", "0.081234"},
      {1234567.8, "############0.000000", "1234568"},
      {98765432.1, "############0.000000", "98765432"},
      {451.494832, "00.00000E+000", "45.14948E+001"},
      {0.0, "############0.000000", "0.000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(TrimBlanks(FormatNumSingle(c.value, c.pattern))), c.text) << c.value;
}

TEST_F(NumText, ReadNumberReadsCommaOrPoint) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"    ", 0},
      {"1,5", 1.5},
      {"1.5", 1.5},
      {"-.5", -0.5},
      {"5.", 5},
      {",25", 0.25},
      {"1,5E2", 150},
      {"2e-3", 0.002},
      {"1.5E", 1.5},
      {"+3", 3},
      {"e2", 0},
      {"  12  ", 12},
      {"-", 0},
      {"1E2.5", 100},     // exponent rounded half to even
      {"1E3.5", 10000},   //
      {"1.2.3", 0.0123},  // only the first mark counts as one
      {"0.1", 0.1},       // correctly rounded, not 1 / 10 computed
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1,7976931348623157E308", 1.7976931348623157e308},
      {"4.9406564584124654E-324", 4.9406564584124654e-324},
      {"1E-400", 0},  // too small to hold is zero, not an error
  };
  for (const auto& c : cases) {
    const NumberReading r = ReadNumber(c.text);
    EXPECT_TRUE(r.valid) << '"' << c.text << '"';
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
  }
}

TEST_F(NumText, ReadNumberRefusesTextsThatAreNoNumber) {
  // Texts that are no number, or whose value or exponent a number cannot
  // hold, are all refused alike.
  for (const char* bad : {"1.234,5", "12a", "1 000", "1\t2", "1E400", "1E2E3", "1E99999", "1E-40000", "-1E309"}) {
    const NumberReading r = ReadNumber(bad);
    EXPECT_FALSE(r.valid) << bad;
    EXPECT_EQ(r.value, 0.0) << bad;
  }
}

TEST_F(NumText, FormatNumFollowsPattern) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {5, "##0.##", "5."},
      {0.5, "0.00", "0.50"},
      {0.5, "#######.00", ".50"},
      {1234567.891, "#######.00", "1234567.89"},
      {123456789.5, "#######.00", "123456789.50"},  // integer digits beyond the places
      {1.5, "##############0", "2"},
      {2.5, "0", "3"},  // halves away from zero
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {2.675, "0.00", "2.67"},                                   // 2.67499999... in binary
      {-1e-12, "##########################0.##########", "0."},  // no sign on a zero result
      {1.0 / 3, "##########################0.##########", "0.3333333333"},
      {1e20, "##0.##", "100000000000000000000."},
      {0.1, "0.0000000000000000000000", "0.1000000000000000055511"},  // exact digits
      {123.456, "0.00000000E+00", "1.23456000E+02"},
      {-0.000123456789, "0.00000000E+00", "-1.23456789E-04"},
      {0, "0.00000000E+00", "0.00000000E+00"},
      {9.9999999999, "0.00000000E+00", "1.00000000E+01"},  // rounding carries into the exponent
      {1e300, "0.00000000E+00", "1.00000000E+300"},
      {12345, "0.00E-00", "1.23E04"},
      {0.03125, "0.00E-00", "3.13E-02"},
      {12345, "00.0E+0", "12.3E+3"},
      {0.5, "0.0 %", "0.5 %"},
      {std::nan(""), "0.00", "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNum(c.value, c.pattern), c.text) << c.pattern;
}

TEST_F(NumText, StripQuotes) {
  const struct {
    const char* text;
    int16_t flag;
    const char* result;
  } cases[] = {
      {"\"\"abc\"\"", 0, "abc"}, {"  \"abc", 0, "abc"}, {"\"\"\"\"", 0, ""},
      {"", 1, "\"\""},           {"abc", 1, "\"abc\""}, {"  \" a \"  ", 0, " a "},  // blanks inside the quotes stay
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    StripQuotes(text, c.flag);
    EXPECT_EQ(text, c.result) << c.text;
    EXPECT_EQ(StripQuotesCopy(c.text, c.flag), c.result) << c.text;
  }
}

TEST_F(NumText, MaxOfAndMinOfKeepOrderOnTies) {
  struct Tagged {
    int key;
    char tag;
    bool operator>(const Tagged& o) const { return key > o.key; }
  };
  EXPECT_EQ(MaxOf(Tagged{2, 'a'}, Tagged{2, 'b'}).tag, 'b');
  EXPECT_EQ(MinOf(Tagged{2, 'a'}, Tagged{2, 'b'}).tag, 'a');
  EXPECT_EQ(MaxOf(Tagged{3, 'a'}, Tagged{2, 'b'}).tag, 'a');
  EXPECT_EQ(MinOf(Tagged{3, 'a'}, Tagged{2, 'b'}).tag, 'b');
  EXPECT_EQ(MaxOf(std::string("b"), "a"), "b");
  int a = 1, b = 2;
  ExchangeValues(a, b);
  EXPECT_EQ(a * 10 + b, 21);
}

TEST_F(NumText, ObservationLabels) {
  const struct {
    int t, dataType, firstYear, firstPeriod, periodsPerYear;
    const char* label;
  } cases[] = {
      {1, 3, 1990, 11, 12, "1990.11"},
      {2, 3, 1990, 11, 12, "1990.12"},
      {3, 3, 1990, 11, 12, "1991.01"},
      {14, 3, 1990, 11, 12, "1991.12"},
      {15, 3, 1990, 11, 12, "1992.01"},
      {4, 2, 1990, 1, 4, "1990.4"},
      {5, 2, 1990, 1, 4, "1991.1"},
      {5, 4, 1990, 1, 52, "1990.05"},
      {53, 4, 1990, 1, 52, "1991.01"},
      {10, 1, 1950, 1, 1, "1959"},
      {5, 0, 1, 1, 1, "5"},
      {1, 5, 1990, 1, 12, ""},
      {1, -1, 1990, 1, 12, ""},
      {1, 1, 32767, 1, 1, "32767"},
      {2, 1, 32767, 1, 1, ""},  // beyond the 16-bit year
      {13, 3, 32767, 1, 12, ""},
  };
  for (const auto& c : cases) {
    const ObservationLabelResult r = Observation(c.t, c.dataType, c.firstYear, c.firstPeriod, c.periodsPerYear);
    EXPECT_EQ(r.label, c.label) << c.t << " " << c.dataType << " " << c.firstYear << " " << c.firstPeriod << " "
                                << c.periodsPerYear;
    EXPECT_FALSE(r.brokenHeader);
  }
}

TEST_F(NumText, ObservationWithoutPeriodsPerYearReportsABrokenHeader) {
  for (int dataType : {2, 3, 4}) {
    const ObservationLabelResult r = Observation(1, dataType, 1990, 1, 0);
    EXPECT_TRUE(r.brokenHeader) << dataType;
    EXPECT_EQ(r.label, "") << dataType;
    EXPECT_TRUE((ObservationDating{dataType, 1990, 1, 0}).broken());
  }
  // Undated data need no periods per year.
  for (int dataType : {0, 1, 5}) {
    EXPECT_FALSE(Observation(1, dataType, 1990, 1, 0).brokenHeader) << dataType;
    EXPECT_FALSE((ObservationDating{dataType, 1990, 1, 0}).broken()) << dataType;
  }
}

TEST_F(NumText, FormatNumSignificantNeverShowsASmallValueAsZero) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {35.974, "########0.00", "35.97"}, {0.004, "########0.00", "0.00400"}, {-0.0012345, "0.00", "-0.00123"},
      {0.000012, "0.00", "1.20E-05"},    {0, "########0.00", "0.00"},        {0.005, "0.00", "0.01"},
      {0.0049999, "0.00", "0.00500"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumSignificant(c.value, c.pattern), c.text) << c.value;
}

// A simulated value is printed to the digit of its error, the error to one
// significant digit; an error two places below the value's last is left
// out, since the value's rounding swamps it.
TEST_F(NumText, SimulatedValuesStopAtTheirErrorsDigit) {
  const struct {
    double value, error;
    int decimals;
    const char* text;
  } cases[] = {
      {-2.5657, 0.00098, 4, "-2.566 (0.001)"},      // the error rounds up a digit
      {-2.5657, 0.0008, 4, "-2.5657 (0.0008)"},     //
      {-2.57, 0.0008, 2, "-2.57"},                  // swamped by the rounding to 0.01
      {-21.7156, 0.0042, 2, "-21.72 (0.004)"},      // one place below: comparable
      {-13.6986, 0.0079, 4, "-13.699 (0.008)"},     //
      {-143.96, 12.3, 2, "-140 (10)"},              // tens
      {-3011.5146, 1120.7, 2, "-3000 (1000)"},      //
      {-42.50, 0.96, 2, "-43 (1)"},                 //
      {-14.1, 9.6, 2, "-10 (10)"},                  // 9.6 is 10 to one digit
      {-2.8649, std::nan(""), 2, "-2.86"},          // unknown
      {-2.8649, 0, 2, "-2.86"},                     //
      {-1.5e9, 4e8, 2, "-1500000000 (400000000)"},  // no digit is cut
      {-3.2, 20, 2, "0 (20)"},                      // not "-0"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimulatedValueText(c.value, c.error, c.decimals, ""), c.text) << c.value << " " << c.error;
    const std::string_view text = c.text;
    double shown = 0;
    std::from_chars(text.data(), text.data() + std::min(text.find(' '), text.size()), shown);
    EXPECT_EQ(SimulatedValueShown(c.value, c.error, c.decimals), shown) << c.text;
  }
  EXPECT_EQ(SimulatedValueText(-2.5657, 0.0008, 4), "-2.5657 (Monte Carlo s.e. 0.0008)");
}

TEST_F(NumText, InformativeLabelsSayMoreThanTheIndex) {
  const ObservationDating quarterly{2, 1990, 1, 4}, annual{1, 1950, 1, 1}, counted{1, 1, 1, 1}, none{0, 1, 1, 1};
  const struct {
    double t;
    ObservationDating dating;
    const char* label;        // ObservationLabelOf
    const char* informative;  // InformativeLabelOf
  } cases[] = {
      {5, quarterly, "1991.1", "1991.1"},
      {10, annual, "1959", "1959"},
      {10, counted, "10", ""},  // an annual series counted from year 1 says nothing more
      {7, none, "7", ""},
      {4.6, quarterly, "1991.1", "1991.1"},  // rounded to the nearest observation
      {40000, quarterly, "1990.0", ""},      // beyond 16 bits: observation 0
  };
  for (const auto& c : cases) {
    const ObservationLabelResult label = ObservationLabelOf(c.t, c.dating);
    EXPECT_EQ(label.label, c.label) << c.t;
    EXPECT_FALSE(label.brokenHeader);
    if (c.t == std::floor(c.t) && c.t < 32768) {
      const ObservationLabelResult informative = InformativeLabelOf(static_cast<int>(c.t), c.dating);
      EXPECT_EQ(informative.label, c.informative) << c.t;
    }
  }
  EXPECT_TRUE(InformativeLabelOf(1, {3, 1990, 1, 0}).brokenHeader);
  EXPECT_TRUE(ObservationLabelOf(1, {3, 1990, 1, 0}).brokenHeader);
}

TEST_F(NumText, NumberTextTests) {
  const struct {
    const char* text;
    int16_t integer, number, csv;
  } cases[] = {
      {"5", 1, 1, 1},    {" +12 ", 1, 1, 1},  {"-3.25", 0, 1, 1}, {",5", 0, 1, 1},    {"-.5", 0, 1, 1},
      {"1E-3", 0, 1, 1}, {"2,5e+2", 0, 1, 1}, {"5.", 0, 0, 1},    {"1,5.2", 0, 0, 0}, {"1E", 0, 0, 1},
      {"E5", 0, 0, 1},   {"1 E5", 0, 0, 0},   {"", 0, 0, -1},     {"   ", 0, 0, -1},  {"-", 0, 0, 1},
      {"+-5", 0, 0, 1},  {"5-", 0, 0, 1},  // the CSV test does not look at the order
      {"1E5E", 0, 0, 0}, {"--1-", 0, 0, 0},   {"12a", 0, 0, 0},   {"1.0", 0, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsIntegerText(c.text), c.integer) << '"' << c.text << '"';
    EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(IsCsvNumberText(c.text), c.csv) << '"' << c.text << '"';
  }
}

TEST_F(NumText, ToDecimalMarkChangesFirstOtherMark) {
  const struct {
    char mark;
    const char* text;
    const char* result;
  } cases[] = {
      {',', "2.5", "2,5"},         {',', ".5", ",5"},   {',', "2,5", "2,5"}, {',', " 5. ", "5,"},
      {',', "1.000.5", "1,000.5"}, {'.', "2,5", "2.5"}, {'.', "2.5", "2.5"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ToDecimalMark(text, c.mark);
    EXPECT_EQ(text, c.result) << c.mark << " " << c.text;
  }
  std::string tabs = "a\tb\t\tc";
  TabsToBlanks(tabs);
  EXPECT_EQ(tabs, "a b  c");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST_F(NumText, NumToFileTextIsShortAndReadsBackExactly) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {-3, "-3"},
      {1.5, "1.5"},
      {0.5, ".5"},
      {-0.25, "-.25"},
      {0.1, ".1"},
      {2000, "2000"},
      {0.0001, ".0001"},
      {0.00001, "1E-05"},
      {-1.25e-7, "-1.25E-07"},
      {1e14, "100000000000000"},
      {1e15, "1E+15"},
      {1.5e20, "1.5E+20"},
      {1e300, "1E+300"},
      {-1.7976931348623157e308, "-1.7976931348623157E+308"},
      {5e-324, "5E-324"},
      {999999999999999.0, "999999999999999"},
      {120000, "120000"},
      {0.000123, ".000123"},
      {-99999.99, "-99999.99"},
      {0.1 + 0.2, ".30000000000000004"},  // what 15 digits would lose
      {123456789012345.67, "123456789012345.67"},
      {inf, "Inf"},
      {-inf, "-Inf"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToFileText(c.value), c.text) << c.text;
  std::string appended = "x";
  AppendNumToFileText(appended, -1.25e-7);
  AppendNumToFileText(appended, 0.5);
  EXPECT_EQ(appended, "x-1.25E-07.5");

  // Every double comes back as itself through the reader of written numbers.
  uint64_t bits = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string text = NumToFileText(v);
    EXPECT_EQ(text.find(' '), std::string::npos) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);  // no locale: "." whatever the system says
    EXPECT_EQ(back, v) << text;
  }
}

// The exact integer digits of the file text against the library's shortest
// digits: hard cases (subnormals, powers of two with their lopsided
// intervals, the ends of the exact range, values that need all 17 digits or
// round at the 17th, integers past 2^53), then sweeps of random bit
// patterns, of magnitudes spread over the exact range and of data-like
// values.
TEST_F(NumText, NumToFileTextDigitsAreTheLibrarysShortest) {
  const auto check = [](double v) {
    char fast[kFileNumberTextMax], library[kFileNumberTextMax];
    const std::string a(fast, WriteNumToFileText(fast, v)), b(library, WriteNumToFileTextByLibrary(library, v));
    if (a != b) ADD_FAILURE() << std::bit_cast<uint64_t>(v) << ": " << a << " against " << b;
  };
  const double smallest = std::numeric_limits<double>::denorm_min(), normal = std::numeric_limits<double>::min();
  const double hard[] = {0.0,
                         -0.0,
                         smallest,
                         2 * smallest,
                         normal,
                         std::nextafter(normal, 0.0),
                         1e-300,
                         -1e-300,
                         std::numeric_limits<double>::max(),
                         9007199254740993.0,  // reads as 2^53
                         9007199254740994.0,
                         9007199254740995.0,
                         std::ldexp(1.0, 53),
                         std::ldexp(1.0, 56),
                         std::ldexp(1.0, 57),
                         std::ldexp(1.0, -20),
                         std::ldexp(1.0, -17),
                         std::ldexp(1.0, 40),
                         std::ldexp(1.0, -1022),
                         1.0,
                         std::nextafter(1.0, 0.0),
                         std::nextafter(1.0, 2.0),
                         0.1,
                         0.2,
                         0.1 + 0.2,
                         1.0 / 3,
                         2.0 / 3,
                         5e-324,
                         1e-7,
                         1e-6,
                         9.999999999999999e-7,
                         1.0000000000000001e-6,
                         1e-5,
                         1e-4,
                         9.9999999999999991e-5,
                         1e14,
                         1e15,
                         999999999999999.9,
                         9999999999999998.0,
                         1e16,
                         1e17,
                         99999999999999984.0,
                         1e18,
                         1.2345678901234567e17,
                         123456789012345.67,
                         -99999.99,
                         2.4413270847561948,
                         -0.54454015050807547,
                         0.83140127555440646,
                         1.7976931348623157e308,
                         4.9406564584124654e-324,
                         2.2250738585072009e-308,
                         2.2250738585072014e-308};
  for (const double v : hard) {
    check(v);
    check(-v);
    check(std::nextafter(v, 0.0));
    check(std::nextafter(v, std::numeric_limits<double>::infinity()));
  }
  std::mt19937_64 random(20261218);
  for (int i = 0; i < 300000; ++i) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) check(v);
  }
  std::uniform_real_distribution<double> exponent(-8.0, 19.0);
  std::normal_distribution<double> normalDraw;
  for (int i = 0; i < 300000; ++i) {
    check(std::pow(10.0, exponent(random)));
    check(normalDraw(random));
    check(static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) / 1000);
    check(std::ldexp(1.0, static_cast<int>(random() % 200) - 100));
    // Values with few digits and trailing zeros to drop (whole numbers,
    // six decimals as a spreadsheet keeps them, powers of ten beside the
    // ends of the plain form) and subnormal multiples.
    check(static_cast<double>(random() >> 10));
    check(std::round(normalDraw(random) * 1e6) / 1e6);
    const double power = std::pow(10.0, static_cast<int>(random() % 30) - 10);
    check(power);
    check(std::nextafter(power, 0.0));
    check(std::numeric_limits<double>::denorm_min() * static_cast<double>(random() % 100000));
  }
}

}  // namespace
}  // namespace tav
