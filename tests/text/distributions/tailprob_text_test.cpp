// The distributions program's texts, golden: the result lines of a form
// for given values, the layout of its tables, and the numbers as the forms
// write them (plain number text, no zero before the decimal point).
#include "text/distributions/tailprob_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

// Compares the program's result lines, tables and headings with literal texts, line ends included.
// The values are typed in, not computed, so a failure points to the layout or rounding and not to
// the numerical code. Where a heading and a result are joined with +, the test also checks that
// the two parts fit together as one sentence. Long explanations are cut off with substr, and only
// their start is compared.
TEST(TailProbText, DistributionFunctionResults) {
  DistributionResult r;
  r.x = 1.96;
  r.cdf = 0.9750021;
  r.p = 0.0499958;
  EXPECT_EQ(DistributionHeading(TailDistribution::Normal) + DistributionResultLines(TailDistribution::Normal, r),
            "Cumulative distribution function F(x) and the p value of the N(0,1) distribution in x = 1.96\r\n"
            "F(1.96) = 0.97500  p-value = 0.05000\r\n"
            "(p-value = P[|u|>1.96], where u is N(0,1) distributed)\r\n");
  // Only x changes; the old F and p stay in r, so the comparison stops after 19 characters, just
  // before the value of F.
  r.x = 0.5;
  EXPECT_EQ(DistributionResultLines(TailDistribution::Normal, r).substr(0, 19), "in x = .5\r\nF(.5) = ");
  // The fields are x, k, m, F and p, in that order. The two-sided p is twice the left tail, 2 x
  // 0.0366940 = 0.0733880, and the remark uses the absolute value 2 while x itself keeps its sign.
  r = {-2, 10, 1, 0.0366940, 0.0733880};
  EXPECT_EQ(DistributionResultLines(TailDistribution::StudentT, r),
            "in x = -2, with k = 10\r\nF(-2) = 0.03669  p-value = 0.07339\r\n"
            "(p-value = P[|t(k)|>2], where t(k) is t distributed with k degrees of freedom)\r\n");
  // For F the p-value is the right tail alone, 1 - 0.8224 = 0.1776, and no two-sided remark
  // follows.
  r = {2, 3, 10, 0.8224, 0.1776};
  EXPECT_EQ(DistributionResultLines(TailDistribution::F, r),
            "in x = 2, with k = 3 and m = 10\r\nF(2) = 0.82240  p-value = 0.17760\r\n");
  // The number picks the variant: 5 is the second rho distribution and 1 the first tau
  // distribution.
  EXPECT_EQ(DistributionTitle(TailDistribution::DickeyFuller, 5), " Dickey-Fuller rho distribution 2");
  EXPECT_EQ(DistributionHeading(TailDistribution::DickeyFuller, 1),
            "Cumulative distribution function F(x) of the Dickey-Fuller tau distribution 1");
  // The p field is 0 and is not printed: for Dickey-Fuller the text calls F itself the left-sided
  // p-value. The line opens with a space because this heading, unlike the normal one, ends without
  // one.
  r = {-1.5, 1, 1, 0.57, 0};
  EXPECT_EQ(DistributionResultLines(TailDistribution::DickeyFuller, r, 1).substr(0, 79),
            " in x = -1.5\r\nF(-1.5) = 0.57 (approximately)\r\n(= left-sided p-value)\r\nRemark:\r\n");
}

TEST(TailProbText, NormalTable) {
  // Rows are the tenths of x and columns the hundredths. For x = 0.15, row 0.1 and column 0.05
  // hold 0.55962, shown as 0.5596.
  Eigen::MatrixXd v(2, 10);
  v << 0.5, 0.50399, 0.50798, 0.51197, 0.51595, 0.51994, 0.52392, 0.52790, 0.53188, 0.53586, 0.53983, 0.54380, 0.54776,
      0.55172, 0.55567, 0.55962, 0.56356, 0.56749, 0.57142, 0.57534;
  const std::string t = NormalTableText(v);
  EXPECT_EQ(t,
            "Values of the distribution function F(x) of the standard normal distribution \r\n"
            "for x the sum of a value in the first column and the first row. \r\n\r\n"
            "    x   0.00   0.01   0.02   0.03   0.04   0.05   0.06   0.07   0.08   0.09\r\n"
            "  0.0 0.5000 0.5040 0.5080 0.5120 0.5160 0.5199 0.5239 0.5279 0.5319 0.5359\r\n"
            "  0.1 0.5398 0.5438 0.5478 0.5517 0.5557 0.5596 0.5636 0.5675 0.5714 0.5753\r\n");
}

TEST(TailProbText, OneLevelCriticalValues) {
  // The two-sided level is split over both tails, so the remark for 1% speaks of .5%, written
  // without a zero before the point.
  EXPECT_EQ(OneLevelHeading(OneLevelTest::Normal) + OneLevelResultLines(OneLevelTest::Normal, 1, 2.5758),
            "Critical value of the two-sided standard normal test at the 1% significance level = 2.576\r\n\r\n"
            "This critical value corresponds to the .5% critical value of the right-sided standard normal test, and "
            "minus the .5% critical value of the left-sided standard normal test.\r\n");
  EXPECT_EQ(OneLevelTitle(OneLevelTest::DickeyFuller, 5), " Left-sided critical value of the Dickey-Fuller test rho 2");
  EXPECT_EQ(OneLevelExplanation(OneLevelTest::DickeyFuller, 5),
            "Computation of the left-sided asymptotic critical value of the Dickey-Fuller test rho 2 ");
  // Dickey-Fuller values are shown with two decimals and marked as approximate. The first 47
  // characters end with that line.
  EXPECT_EQ(OneLevelHeading(OneLevelTest::DickeyFuller, 5) +
                OneLevelResultLines(OneLevelTest::DickeyFuller, 5, -2.86, 5).substr(0, 47),
            "Left-sided asymptotic critical value of the Dickey-Fuller test rho 2 at the 5% significance level = -2.86 "
            "(approximately)\r\n");
}

TEST(TailProbText, LevelTables) {
  const std::vector<double> levels = {5, 1};
  Eigen::MatrixXd chi(2, 2);
  // The matrix has a row for each k, from 1 up, and a column for each level in the order given,
  // here 5% before 1%.
  chi << 3.8414, 6.6357, 5.9914, 9.2103;
  EXPECT_EQ(LevelTableText(LevelTableTest::ChiSquare, levels, chi),
            "Table of critical values of the chi-square(k) test\r\n"
            "     % significance levels/critical values\r\n"
            "   k    5%    1% \r\n"
            "   1 3.841 6.636 \r\n"
            "   2 5.991 9.210 \r\n"
            "\r\n"
            "k = degrees of freedom\r\n");
  const std::vector<double> t = {10, 5};
  Eigen::MatrixXd tv(1, 2);
  tv << 6.3137, 12.7062;
  // Both columns are six characters wide, so 6.314 and 12.706 line up on the decimal point. The
  // closing remark halves every level in the list: 10% and 5% become 5% and 2.5%.
  EXPECT_EQ(LevelTableText(LevelTableTest::StudentT, t, tv),
            "Table of critical values of the two-sided t(k) test\r\n"
            "     % significance levels/critical values\r\n"
            "   k    10%     5% \r\n"
            "   1  6.314 12.706 \r\n"
            "\r\n"
            "k = degrees of freedom\r\n"
            "These critical values correspond to the 5% and 2.5% critical values of the right-sided t-test, and minus "
            "the critical values of the left-sided t-test.\r\n");
  EXPECT_EQ(LevelTableListExplanation(LevelTableTest::ChiSquare, std::vector<double>{10, 5, 1}),
            "Computation of the table of 10.00%, 5.00% and 1.00% critical values of the chi-square(m) test with m = "
            "1,...,k degrees of freedom");
  // The list box keeps two decimals and the leading zero, unlike the result lines, which write .5.
  EXPECT_EQ(LevelListBoxText(std::vector<double>{0.01, 5, 99.99}), "0.01 5.00 99.99");
  // A single chi-square value is rounded to 7.81, with two decimals, where the table above shows
  // three. The t value below keeps three.
  EXPECT_EQ(LevelTableOneValueText(LevelTableTest::ChiSquare, 3, 5, 7.8147),
            "Critical value of the chi-square test with 3 degrees of freedom at the 5% significance level = 7.81\r\n");
  EXPECT_EQ(LevelTableOneValueText(LevelTableTest::StudentT, 10, 5, 2.228088),
            "Critical value of the two-sided t test with 10 degrees of freedom at the 5% significance level = "
            "2.228\r\n\r\nThis critical value corresponds to the 2.5% critical value of the right-sided t-test, and "
            "minus the 2.5% critical value of the left-sided t-test.\r\n");
}

TEST(TailProbText, FTable) {
  const std::vector<int> ks = {1, 2, 3, 4, 5}, ms = {1, 2, 3};
  Eigen::MatrixXd v(3, 5);
  // The values are filled row by row, with m down and k across: the first five belong to m = 1.
  // Each is shown with three significant digits in four characters, so 161.45 becomes "161.",
  // 18.513 becomes 18.5 and 9.5521 becomes 9.55.
  v << 161.45, 199.5, 215.71, 224.58, 230.16, 18.513, 19.0, 19.164, 19.247, 19.296, 10.128, 9.5521, 9.2766, 9.1172,
      9.0135;
  EXPECT_EQ(FCriticalTableText(ks, ms, 5, v),
            "Table of critical values of the F(k,m) distribution \r\n"
            "at the 5% significance level\r\n"
            " m\\k    1    2    3    4    5\r\n"
            "   1 161. 200. 216. 225. 230.\r\n"
            "   2 18.5 19.0 19.2 19.2 19.3\r\n"
            "   3 10.1 9.55 9.28 9.12 9.01\r\n");
  EXPECT_EQ(FCriticalHeading() + FCriticalOneValueLine(3, 12, 5, 3.4903),
            "Critical value of the F test with 3 and 12 degrees of freedom at the 5% significance level = 3.49\r\n");
  // The range of m holds one value here and is still written out as from 1 to 1.
  EXPECT_EQ(FTableDescription(1, 5, 1, 1, 1, 1),
            "Make a table of critical values, for k from 1 to 5 and m from 1 to 1, in steps of 1 and 1, respectively");
}

TEST(TailProbText, RebuiltTValue) {
  // Four decimals are written even when they are zeros, and a minus sign is kept.
  EXPECT_EQ(RebuiltTValueText(1.5), "1.5000");
  EXPECT_EQ(RebuiltTValueText(-3.5), "-3.5000");
}

}  // namespace
}  // namespace tav
