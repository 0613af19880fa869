#include "text/distributions/test_conclusion.h"

#include <gtest/gtest.h>

#include "num/distributions/distributions.h"
#include "num/distributions/f_distribution.h"

namespace tav {
namespace {

TEST(DistributionTestConclusion, FourAlignedLines) {
  const TestConclusionLines both = WriteTestConclusion(5, 1);
  EXPECT_EQ(both.pLine, "p-value = 0.02535");
  EXPECT_EQ(both.levelLine, "Significance levels:        10%         5%");
  EXPECT_EQ(both.criticalLine, "Critical values:           2.71       3.84");
  EXPECT_EQ(both.conclusionLine, "Conclusions:             reject     reject");

  const TestConclusionLines tenOnly = WriteTestConclusion(3, 1);
  EXPECT_EQ(tenOnly.pLine, "p-value = 0.08326");
  EXPECT_EQ(tenOnly.conclusionLine, "Conclusions:             reject     accept");

  EXPECT_EQ(WriteTestConclusion(0.5, 1).conclusionLine, "Conclusions:             accept     accept");
  // A statistic equal to a critical value does not reject.
  EXPECT_EQ(WriteTestConclusion(ChiSquareCritical(1, 10), 1).conclusionLine,
            "Conclusions:             accept     accept");
  EXPECT_EQ(WriteTestConclusion(ChiSquareCritical(1, 5), 1).conclusionLine,
            "Conclusions:             reject     accept");
  // Wider critical values (the chi-square(600) quantiles 644.8004 and
  // 658.0936) fill more of their fields.
  EXPECT_EQ(WriteTestConclusion(700, 600).criticalLine, "Critical values:          644.8     658.09");
}

TEST(DistributionTestConclusion, FTestUsesTheFDistribution) {
  // F(1, 10): the 5 % critical value is 4.9646, the 10 % one 3.2850.
  const TestConclusionLines f = WriteFTestConclusion(4, 1, 10);
  EXPECT_EQ(f.pLine, "p-value = 0.07339");  // the same as the t(10) statistic 2
  EXPECT_EQ(f.criticalLine, "Critical values:           3.29       4.96");
  EXPECT_EQ(f.conclusionLine, "Conclusions:             reject     accept");
  EXPECT_EQ(WriteFTestConclusion(FCritical(1, 10, 5), 1, 10).conclusionLine,
            "Conclusions:             reject     accept");
}

}  // namespace
}  // namespace tav
