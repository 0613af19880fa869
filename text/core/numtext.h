#pragma once
// Numbers and texts: the suite's files and outputs always write "." as the
// decimal mark, whatever the system is set to, while a user may type either
// "," or "." into a text box. These are the only routines that turn numbers
// into text and back; none of them consults the C locale or any other state.
// Reading a number a user typed, with the dialogue for a text that is no
// number, is common/number_entry.h; the system's decimal mark is
// common/system_decimal_mark.h.
//
// Texts are UTF-8. "Trimming" removes leading and trailing blanks (the space
// character) only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tav {

// The text without leading and trailing blanks (tabs and line ends stay).
std::string_view TrimBlanks(std::string_view text);

// The text with the letters a to z in upper case; other characters stay, so
// names compare "without regard to case" as the suite's files need.
std::string UpperCase(std::string_view text);

// The value with 15 significant digits, no exponent, no trailing zeros, a
// blank in front of a non-negative value and "-" in front of a negative one;
// no zero in front of the decimal mark (" .5", "-.25"). Digits beyond the
// 28th decimal place are rounded away, so 1E-30 gives " 0".
// Magnitudes of 2^96 and more, which the plain form cannot hold, are written
// in exponent form with up to 15 significant digits (" 1E+30",
// "-1.23456789012346E+100"), which ReadNumber reads back; NaN and infinities
// are written " NaN", " Inf" and "-Inf".
std::string NumToText(double value);

// NumToText for texts that show values of every size side by side, as the
// matrix calculator's do: a magnitude that rounds to less than 1E-14, whose
// 15 significant digits the 28 decimal places cannot hold, is written in
// exponent form with those digits instead (" 2.1645641331403E-53",
// "-1E-200"), which ReadNumber reads back; all other values as NumToText
// writes them. A subnormal value (below 2.2E-308, where a double holds
// fewer than 15 digits) is written with the digits it holds, those of the
// shortest decimal that reads back to it: " 1E-320", " 5E-324".
std::string NumToTextKeepingDigits(double value);

// FormatNum, trimmed, for values of any size: where the pattern cannot show
// the value it is written in exponent form with up to `digits` (1 to 17)
// significant digits instead, so that the text keeps its size and reads
// back near the value. That is from 2^96 on, where the pattern would write
// every integer digit (1E+150 as 151 digits), and for a value other than 0
// that the pattern's rounding changes by more than `tolerance` times its
// magnitude (0 for 1E-150; "0.00012" for 0.00012345 with five decimals and
// the default half a percent; a plot label passes a half, so that it keeps
// its decimals while they hold at least the value's first digit about
// right). A subnormal value gets only the digits it holds, as in
// NumToTextKeepingDigits. With 17 digits the text is the shortest that
// reads back to the very value ("2.9999999999999998E+153" for 3000 x
// 1E+150).
std::string FormatNumAnySize(double value, std::string_view pattern, int digits = 17, double tolerance = 0.005);

// A single-precision value in NumToText's form, with the digits of the
// shortest decimal that reads back to the same float (at most nine
// significant ones) rather than fifteen of which the last are the noise of
// its conversion to double: 1.897468f gives " 1.897468", not
// " 1.89746797084808".
std::string SingleToText(float value);

// NumToText written into a buffer of at least kNumTextChars characters; the
// end of what was written comes back. The same characters as NumToText,
// made without allocating for every value that has at most 15 significant
// digits in its shortest form (as values read from text files have).
inline constexpr std::size_t kNumTextChars = 64;
char* NumToChars(char* out, double value);

// NumToText where its text reads back to the very same double (as every
// value with at most 15 significant digits between 1E-13 and 2^96 does);
// any other value in the form of NumToFileText, the shortest text that
// reads back to it, with NumToText's blank in front of a value that is not
// negative: " 1.234E-30", " 5E-324", " 7.922816251426434E+28",
// " .30000000000000004". For texts another program or a second import
// reads the values from, such as the data set's CSV copy and the listing
// of an import. -0 gives " 0".
std::string NumToTextExact(double value);
// The same written into a buffer of at least kNumTextChars characters.
char* NumToCharsExact(char* out, double value);

// A number as the suite's hand-over files write it (a "written line"): the
// shortest text that reads back to the very same double, with "." as decimal
// mark, no blanks and no zero in front of the mark (".5", "-.25"); integral
// values without a mark; magnitudes from 1E-4 up to below 1E15 in plain
// form, others with an exponent of at least two digits ("1E-05",
// "1.5E+20"). NaN and infinities give "NaN", "Inf" and "-Inf"; -0 gives "0".
std::string NumToFileText(double value);
// The same text appended to out, without a string of its own: the writers of
// large hand-over files call it a million times.
void AppendNumToFileText(std::string& out, double value);
// The same text written at dest, which must have room for
// kFileNumberTextMax characters; returns the end of the text.
inline constexpr int kFileNumberTextMax = 32;
char* WriteNumToFileText(char* dest, double value);

struct [[nodiscard]] NumberReading {
  double value = 0.0;
  bool valid = false;  // false: the text is no number; value is then 0
};

// Reads a number typed by a user: "," or "." as decimal mark, an optional
// exponent ("1,5E2"), blanks around it. An empty or all-blank text gives 0.
// A text that is no number, or one whose value or exponent is out of range
// (such as "1E400"), gives an invalid reading.
NumberReading ReadNumber(std::string_view text);

// Whether a text is a number by its writing (an optional sign, digits with
// at most one "." or "," among them, an optional exponent after "E" or "e")
// whose value lies beyond the largest a double holds, so that the readers
// refuse it: "1E400", or "1.79769313486232e+308", the largest double as
// programs that write 15 significant digits round it up.
bool NumberBeyondRange(std::string_view text);

// Formats a value by a number pattern of "0" (a digit always written),
// "#" (a digit left out when it would be a leading zero in front of the
// decimal mark or a trailing zero behind it), "." (the decimal mark, written
// even when no digit follows), and "E+"/"E-" followed by "0"s (scientific
// notation; the exponent's "+" is written only with "E+"). Integer digits
// beyond the pattern's places are all written. A value exactly halfway between
// two results is rounded away from zero; a result that rounds to zero carries
// no minus sign. There is no digit grouping: characters in front of the first
// digit place, and everything from the first character that cannot continue
// the number, are copied as they stand. The decimal mark is always ".".
// NaN and infinities give "NaN", "Inf" and "-Inf".
std::string FormatNum(double value, std::string_view pattern);
// FormatNum, except that a value other than zero that the pattern would
// write as zero ("0.00" for 0.0004) is written with three significant
// digits instead: "0.000400" down to 0.0001, "4.00E-05" below. A statistic
// printed with few decimals then never hides a small value.
std::string FormatNumSignificant(double value, std::string_view pattern);
// FormatNum for an estimate, a standard error or a statistic that takes
// the units of the data: where the pattern's decimals show fewer than four
// significant digits of a value other than 0 ("0.000012" or "0.000000" with
// six decimals), the value is written with six significant digits in
// exponent form instead ("1.23457E-05", "-2.5E-09" as "-2.50000E-09"), so
// that results of a series in other units keep their digits. A value the
// decimals show with four digits or more keeps the pattern's text.
std::string FormatNumFourSignificant(double value, std::string_view pattern);
// The pattern for a value kept in single precision, which carries seven
// significant digits: a pattern of fixed decimals keeps only those within
// the value's seventh digit ("0.00000" for 83.416013 under "0.000000", no
// decimal mark for 1234567.8), since an eighth would be the float's
// rounding printed as a digit; a pattern with an exponent, which names its
// digits itself, stands as it is.
std::string SinglePrecisionPattern(double value, std::string_view pattern);
// FormatNum of a value kept in single precision: rounded to the nearest
// float and written by its SinglePrecisionPattern.
std::string FormatNumSingle(double value, std::string_view pattern);
// A simulated value to the digits its Monte Carlo standard error leaves it,
// with the error beside it to one significant digit: the value to the
// error's digit, at most `decimals` decimals, "-14.10 (Monte Carlo s.e.
// 0.004)" for 4, "-140 (Monte Carlo s.e. 10)" for 12. An error one place
// below the last of `decimals` is still shown, as it is comparable to the
// value's rounding ("-21.72 (Monte Carlo s.e. 0.004)"); a smaller one is
// swamped by it and left out, as is an unknown one: "-2.86" for an error of
// 0.0008 or NaN. A table that explains its brackets once passes "" as the
// label: "-140 (10)".
std::string SimulatedValueText(double value, double error, int decimals, std::string_view label = "Monte Carlo s.e. ");
// The number SimulatedValueText prints for the value, as a double.
double SimulatedValueShown(double value, double error, int decimals);

// Trims the text, removes every double quote at its start and at its end
// (uncovered blanks stay), and with flag 1 encloses it in one pair of quotes.
void StripQuotes(std::string& text, int16_t flag);
std::string StripQuotesCopy(std::string_view text, int16_t flag);

// a when a > b, else b (so b when they are equal); the result has the common
// type of both, so MaxOf(2, 2.0) is the second argument, 2.0.
template <class A, class B>
std::common_type_t<A, B> MaxOf(const A& a, const B& b) {
  if (a > b) return a;
  return b;
}
// b when a > b, else a (so a when they are equal).
template <class A, class B>
std::common_type_t<A, B> MinOf(const A& a, const B& b) {
  if (a > b) return b;
  return a;
}

template <class T>
void ExchangeValues(T& a, T& b) {
  std::swap(a, b);
}

// 1 when the trimmed text, after at most one leading "+" or "-", is a
// non-empty run of the digits 0 to 9; else 0.
int16_t IsIntegerText(std::string_view text);

// 1 when the text is a number by a grammar stricter than ReadNumber's:
// an integer, optionally with one decimal mark ("," or ".") followed by at
// least one digit, optionally followed by "E" and an integer exponent; else 0.
int16_t IsNumberText(std::string_view text);

// A loose test for a field of a CSV record: -1 when the trimmed text is empty;
// 1 when it holds only digits, at most one "E", at most one decimal mark of
// either kind, at most two "+" and at most two "-", and no blank; else 0. The
// order of the characters is not tested.
int16_t IsCsvNumberText(std::string_view text);

// Trims the text and turns the first decimal mark of the other kind into the
// given mark ('.' or ','); further marks stay.
void ToDecimalMark(std::string& text, char mark);

// Replaces every tab by one blank.
void TabsToBlanks(std::string& text);

}  // namespace tav
