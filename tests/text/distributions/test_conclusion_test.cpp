#include "text/distributions/test_conclusion.h"

#include <gtest/gtest.h>

#include "num/distributions/distributions.h"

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
  // Wider critical values (600 + sqrt(1200) times the normal quantiles 1.2816
  // and 1.6449) fill more of their fields.
  EXPECT_EQ(WriteTestConclusion(700, 600).criticalLine, "Critical values:         644.39     656.98");
}

}  // namespace
}  // namespace tav
