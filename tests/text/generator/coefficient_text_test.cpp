// A typed coefficient is shown with the design pattern's five decimals where
// that is the value, else in the shortest text that reads back to it.
#include "text/generator/coefficient_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace tav {
namespace {

TEST(CoefficientText, PatternWhereItIsTheValueElseTheShortestText) {
  const std::pair<double, const char*> cases[] = {
      {2.5, "2.5"},
      {-3, "-3."},
      {0.1234567, ".1234567"},
      {1e300, "1E+300"},  // not the 301 integer digits the pattern writes
      {-1e300, "-1E+300"},
      {1e15, "1E+15"},
      {123456789012345.6, "123456789012345.6"},
      {1e-7, "1E-07"},
      {0.1 + 0.2, ".30000000000000004"},
      {12345, "12345."},
  };
  for (const auto& [value, text] : cases) {
    const std::string shown = CoefficientText(value);
    EXPECT_EQ(shown, text) << value;
    double back = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), back);
    EXPECT_EQ(back, value) << shown;
  }
}

}  // namespace
}  // namespace tav
