// The session text of the summary statistics: rounding, the decile column
// and the blocks written for too few usable values.
#include "text/descriptive/summary_text.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Halves are decided on the shifted number: 0.125 at two decimals is 12.5, which goes to 13 and is
// written .13. A value that rounds to zero, such as -0.000004 at five decimals, is written 0
// without its sign.
TEST(SummaryText, RoundedTextRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    std::string text;
  };
  // Halves exact in binary: 2.5, -2.5, 0.125.
  const std::vector<Case> cases = {{0, 5, "0"},
                                   {9.1666666666, 5, "9.16667"},
                                   {2.5, 0, "3"},
                                   {-2.5, 0, "-3"},
                                   {0.125, 2, ".13"},
                                   {-0.000004, 5, "0"},
                                   {123456.5, 5, "123456.5"},
                                   {3.0276503, 5, "3.02765"},
                                   // No decimals to round: the shifted digits would overflow.
                                   {1.75e308, 5, "1.75E+308"},
                                   {-1e300, 5, "-1E+300"}};
  for (const Case& c : cases) EXPECT_EQ(RoundedText(c.value, c.decimals), c.text) << c.value;
}

TEST(SummaryText, OneToTenAsListed) {
  const SummaryStatistics s = ComputeSummaryStatistics({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // Squared deviations from 5.5 add up to 82.5, so the variance is 82.5 / 9 = 9.16667 and its root
  // 3.02765. With the second argument false there is no "Variable = x" line, but the empty first
  // line stays.
  const std::vector<std::string> expected = {"",
                                             "Effective number of observations: 10",
                                             "Minimum: 1",
                                             "Maximum: 10",
                                             "Sum: 55",
                                             "Sample mean: 5.5",
                                             "Sample variance: 9.16667",
                                             "Sample standard error: 3.02765",
                                             "10% quantile: 1",
                                             "20% quantile: 2",
                                             "30% quantile: 3",
                                             "40% quantile: 4",
                                             "50% quantile: 5",
                                             "60% quantile: 6",
                                             "70% quantile: 7",
                                             "80% quantile: 8",
                                             "90% quantile: 9"};
  EXPECT_EQ(SummaryStatisticsLines("x", false, s), expected);
}

TEST(SummaryText, DecilesAlignRightAndSmallSamplesSkipOrExplain) {
  // n = 5: no 10% line; texts of different lengths are padded on the left.
  const auto lines = SummaryStatisticsLines("y", true, ComputeSummaryStatistics({5, 12.25, 5, 7, 100.125}));
  // Two opening lines (the empty one and the variable's name), seven statistics from the count to
  // the standard error, and the eight deciles from 20% to 90%.
  ASSERT_EQ(lines.size(), 2u + 7u + 8u);
  EXPECT_EQ(lines[1], "Variable = y");
  // The padding follows the longest decile shown, 12.25 with five characters. The maximum 100.125
  // is longer but is no decile here, so it does not widen the column.
  EXPECT_EQ(lines[9], "20% quantile:     5");
  EXPECT_EQ(lines[16], "90% quantile: 12.25");

  // With one value the divisor n - 1 is zero, so the explanation takes the place of the variance
  // and ends the list: no standard error or deciles follow it.
  const auto one = SummaryStatisticsLines("z", true, ComputeSummaryStatistics({4.5}));
  EXPECT_EQ(one.back(), "One usable observation: the sample variance cannot be computed.");
  EXPECT_EQ(one[5], "Sum: 4.5");
  const auto none = SummaryStatisticsLines("z", true, ComputeSummaryStatistics({}));
  // The whole list is compared, so an empty sample must not show a minimum, maximum or sum.
  EXPECT_EQ(none, (std::vector<std::string>{"", "Variable = z", "Effective number of observations: 0",
                                            "No usable observation: no statistics can be computed."}));
}

// Values near the largest doubles: the minimum, maximum and quantiles are
// written as the numbers they are (not "Inf"), the sum and variance beyond
// the range are said to be too large. The standard error is Python's
// statistics.stdev of the plain values, times 1e308.
TEST(SummaryText, ValuesNearTheLargestDoublesAreListedWithAnExponent) {
  // The ten factors add up to 9.8, so a plain running sum would overflow although the mean,
  // 9.8E+307, fits in a double. The standard error fits as well, but its square, near 3E+615, does
  // not. The values are unsorted, so the deciles also depend on sorting.
  std::vector<double> v;
  for (double a : {1.5, 0.25, 1.75, 1.0, 0.5, 1.25, 0.75, 1.6, 0.1, 1.1}) v.push_back(a * 1e308);
  const std::vector<std::string> expected = {"",
                                             "Effective number of observations: 10",
                                             "Minimum: 1E+307",
                                             "Maximum: 1.75E+308",
                                             "Sum: too large to be computed (beyond 1.7E+308)",
                                             "Sample mean: 9.8E+307",
                                             "Sample variance: too large to be computed (beyond 1.7E+308)",
                                             "Sample standard error: 5.70185155112891E+307",
                                             "10% quantile:    1E+307",
                                             "20% quantile:  2.5E+307",
                                             "30% quantile:    5E+307",
                                             "40% quantile:  7.5E+307",
                                             "50% quantile:    1E+308",
                                             "60% quantile:  1.1E+308",
                                             "70% quantile: 1.25E+308",
                                             "80% quantile:  1.5E+308",
                                             "90% quantile:  1.6E+308"};
  // Deciles with exponents are padded like the others: 1E+307 gets three extra spaces to match the
  // nine characters of 1.25E+308.
  EXPECT_EQ(SummaryStatisticsLines("x", false, ComputeSummaryStatistics(v)), expected);
}

}  // namespace
}  // namespace tav
