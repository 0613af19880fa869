#include "text/core/information_criteria_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/core/text_lines.h"

namespace tav {
namespace {

// The block as the likelihood-based results texts print it: the header and
// the labels in one column of 26, the values trimmed, negative ones signed;
// another pattern changes only the values.
TEST(InformationCriteriaText, BlockAndLinesKeepTheColumnAndTheFormat) {
  EXPECT_EQ(InformationCriteriaBlock(2.5409151774, -0.25, 1234.0),
            "Information criteria:      \r\n"
            "     Akaike:               2.540915177\r\n"
            "     Hannan-Quinn:         -0.250000000\r\n"
            "     Schwarz:              1234.000000000\r\n");
  EXPECT_EQ(InformationCriteriaLines(4.08, 4.1, 4.2, "########################0.000000"),
            (std::vector<std::string>{"     Akaike:               4.080000", "     Hannan-Quinn:         4.100000",
                                      "     Schwarz:              4.200000"}));
}

TEST(TextLines, EndsAtLfOrCrLfAndKeepsAnUnendedLastLine) {
  EXPECT_EQ(SplitResultLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitResultLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitResultLines("").empty());
}

}  // namespace
}  // namespace tav
