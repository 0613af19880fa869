// What the import tells a user about a field that is no number.
#include <gtest/gtest.h>

#include "data/csv_advice.h"

namespace tav {
namespace {

TEST(CsvAdvice, NamesWhatAFieldSeemsToBe) {
  enum Kind { Date, Missing, Tabs, Other };
  const struct {
    const char* field;
    Kind kind;
  } cases[] = {
      {"1950Q1", Date},  {"1949M01", Date},     {"1950:Q1", Date},     {"1950:1", Date},     {"2001 W05", Date},
      {"Q1 1950", Date}, {"q3-95", Date},       {"2020-03", Date},     {"2020-03-15", Date}, {"15/03/2020", Date},
      {"3-15-20", Date}, {"Jan-1950", Date},    {"15 Mar 2020", Date}, {"1999Jan", Date},    {"2020-03-15 10:30", Date},
      {"NA", Missing},   {"n/a", Missing},      {"#N/A", Missing},     {"NaN", Missing},     {"null", Missing},
      {".", Missing},    {"-", Missing},        {"#DIV/0!", Missing},  {"1\t2", Tabs},       {"x", Other},
      {"12%", Other},    {"1 000", Other},      {"Belgium", Other},    {"1-2", Other},       {"Q", Other},
      {"19500", Other},  {"abc2020-01", Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(LooksLikeDate(c.field), c.kind == Date);
    EXPECT_EQ(MarksMissingValue(c.field), c.kind == Missing);
    const std::string advice = TextFieldAdvice(c.field);
    const char* expected = c.kind == Date      ? "It looks like a date. Remove the date column"
                           : c.kind == Missing ? "It marks a missing value. Leave such cells empty"
                           : c.kind == Tabs    ? "It holds tabs: the file is tab-separated"
                                               : "Replace it by a number, or leave the cell empty";
    EXPECT_EQ(advice.rfind(expected, 0), 0u) << advice;
  }
}

TEST(CsvAdvice, SeesTheOtherSeparatorInTheNames) {
  EXPECT_TRUE(OtherSeparatorLikely("a;b", ','));
  EXPECT_TRUE(OtherSeparatorLikely("x,y", ';'));
  EXPECT_FALSE(OtherSeparatorLikely("date,gdp", ','));
  EXPECT_FALSE(OtherSeparatorLikely("date", ','));  // no separator at all
  EXPECT_FALSE(OtherSeparatorLikely(";b", ','));    // nothing before it
}

}  // namespace
}  // namespace tav
