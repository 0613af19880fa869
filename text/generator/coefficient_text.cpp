#include "text/generator/coefficient_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

bool ReadsBackTo(const std::string& text, double value) {
  double back = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  return ec == std::errc() && end == text.data() + text.size() && back == value;
}

std::ptrdiff_t Digits(const std::string& text) {
  return std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::string CoefficientText(double value) {
  std::string shortest = NumToFileText(value);
  std::string patterned = Trimmed(FormatNum(value, "#########0.#####"));
  // The pattern writes every integer digit, so a large value would come out
  // as hundreds of digits that the shortest form says in a few.
  if (ReadsBackTo(patterned, value) && Digits(patterned) <= Digits(shortest) + 1) return patterned;
  return shortest;
}

}  // namespace tav
