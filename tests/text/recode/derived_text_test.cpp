// The words of the forms that make new variables without the executor: the
// terms and definition of a combination, the block dummy's summary, the
// missing-value dummies' explanation and the menu's help texts.
#include "text/recode/derived_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

using K = CombinationKind;

TEST(CombinationTerms, EachPositionAndValue) {
  struct Case {
    K kind;
    bool first;
    double value;
    const char* term;
  };
  const Case cases[] = {
      {K::Linear, true, 1, "A"},
      {K::Linear, true, -1, "-A"},
      {K::Linear, true, 2, "2xA"},
      {K::Linear, true, 0, "0xA"},
      {K::Linear, false, 1, "+A"},
      {K::Linear, false, 0, "+0xA"},
      {K::Linear, false, 0.5, "+.5xA"},
      {K::Linear, false, -1, "-A"},
      {K::Linear, false, -3, "-3xA"},
      {K::Multiplicative, true, 1, "A"},
      {K::Multiplicative, true, 2, "A^2"},
      {K::Multiplicative, false, 1, " x A"},
      {K::Multiplicative, false, -1, " x A^-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(CombinationTerm(c.kind, c.first, c.value, "A"), c.term) << c.term;
}

TEST(CombinationDefinition, DropsTheNamesTrailingBlanks) {
  EXPECT_EQ(CombinationDefinition("Z  ", {"2xA", "+B"}),
            (std::vector<std::string>{"", "New variable:", "Z =", "2xA", "+B"}));
  EXPECT_EQ(CombinationDefinition("   ", {"A"}), (std::vector<std::string>{"", "New variable:", " =", "A"}));
}

TEST(BlockDummySummary, NamesTheBlock) {
  EXPECT_EQ(BlockDummySummary("D1", 6, 10), "D1 = 1 for t = 6,...,10\r\nD1 = 0 elsewhere");
  EXPECT_EQ(BlockDummySummary("D1", 6, 6), "D1 = 1 for t = 6,...,6\r\nD1 = 0 elsewhere");
  EXPECT_EQ(ChosenObservationText("1990.2", 2), "1990.2 (t=2)");
}

TEST(MissingDummiesExplanation, WithAndWithoutMissingValues) {
  EXPECT_EQ(MissingDummiesExplanation("GDP", -99999.99, true),
            "Dummy not missing[GDP] = 0 if GDP = -99999.99 (=missing value), Dummy not missing[GDP] = 1 if not.\r\n\r\n"
            "Missing is zero[GDP] = 0 if GDP = -99999.99 (=missing value), Missing is zero[GDP] = GDP if not.\r\n\r\n");
  const std::string none = MissingDummiesExplanation("GDP", -99999.99, false);
  EXPECT_EQ(none.substr(none.rfind("\r\n") + 2),
            "(*) However, GDP has no missing observations, hence these variables are not effective!");
}

TEST(RecodeHelp, EachTopic) {
  const std::string one = RecodeHelpText(1, -99999);
  EXPECT_EQ(one.rfind("Transformation z = 1 if x > a, z = missing value (=-99999) if not.\r\nThis transformation is "
                      "useful if you want to select a subset of variables",
                      0),
            0U);
  EXPECT_NE(one.find("of this type (z = 1 if x < a, z = missing value if not, and z = 1 if x = a, z = missing value "
                     "if not) using the multiplicative transformation option. \r\n\r\nThis transformation option is "
                     "only available for cross-section data!"),
            std::string::npos);
  EXPECT_NE(RecodeHelpText(2, -99999).find("(z = 1 if x > a, z = missing value if not, and z = 1 if x = a,"),
            std::string::npos);
  EXPECT_NE(RecodeHelpText(3, -99999).find("(z = 1 if x > a, z = missing value if not, and z = 1 if x < a,"),
            std::string::npos);
  EXPECT_EQ(RecodeHelpTitle(3), " About 1 if x = a, missing value if not");
  const std::string four = RecodeHelpText(4, -99999);
  EXPECT_EQ(four.rfind("Given a selected variable X, this transformation option creates two NEW variables:\r\n", 0),
            0U);
  EXPECT_EQ(four.substr(four.size() - 4), "\r\n\r\n");
  EXPECT_EQ(four.find("cross-section"), std::string::npos);
  EXPECT_EQ(RecodeHelpTitle(4), " About x = missing value -> dummy = 0, x = 0");
}

}  // namespace
}  // namespace tav
