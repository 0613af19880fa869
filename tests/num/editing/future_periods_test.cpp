// PREDPREP's arithmetic: the missing values at the end of each variable, the
// number of periods the dialogue steps, and the data set it makes of them.
#include "num/editing/future_periods.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav {
namespace {

constexpr double kCode = -99999.99;

TEST(CountTrailingMissing, CountsThePeriodsAfterEachVariablesLastValue) {
  struct Case {
    const char* what;
    Eigen::MatrixXd x;
    bool hasCode;
    std::vector<int> perVariable;
    int common;
  };
  Eigen::MatrixXd mixed(6, 3);
  mixed << 1, kCode, 1,  //
      2, 2, kCode,       //
      kCode, kCode, 3,   //
      4, kCode, 4,       //
      kCode, kCode, kCode, kCode, kCode, kCode;
  Eigen::MatrixXd allMissing = Eigen::MatrixXd::Constant(3, 2, kCode);
  allMissing(0, 1) = 7;
  const std::vector<Case> cases = {
      // A gap inside a series does not count; only the end does.
      {"mixed", mixed, true, {2, 4, 2}, 2},
      {"a variable missing everywhere counts n", allMissing, true, {3, 2}, 2},
      {"without a code nothing is missing", mixed, false, {0, 0, 0}, 0},
      {"no variables", Eigen::MatrixXd(4, 0), true, {}, 4},
      {"no observations", Eigen::MatrixXd(0, 2), true, {0, 0}, 0},
  };
  for (const auto& c : cases) {
    const TrailingMissing m = CountTrailingMissing(c.x, kCode, c.hasCode);
    EXPECT_EQ(m.perVariable, c.perVariable) << c.what;
    EXPECT_EQ(m.common, c.common) << c.what;
  }
}

TEST(FuturePeriods, StepsFromMinusTheCommonMissingUpToTheLargestDataSet) {
  FuturePeriods f{100, 2};
  EXPECT_FALSE(f.okEnabled());
  f.Down();
  f.Down();
  EXPECT_EQ(f.p, -2);
  EXPECT_FALSE(f.downEnabled());
  f.Down();
  EXPECT_EQ(f.p, -2);
  EXPECT_TRUE(f.okEnabled());
  ASSERT_TRUE(f.Up());
  ASSERT_TRUE(f.Up());
  EXPECT_EQ(f.p, 0);
  EXPECT_FALSE(f.okEnabled());
  EXPECT_TRUE(f.downEnabled());

  FuturePeriods none{100, 0};
  EXPECT_FALSE(none.downEnabled());

  // Counts are 16-bit: the data set never passes 32767 observations.
  FuturePeriods full{32765, 0};
  ASSERT_TRUE(full.Up());
  ASSERT_TRUE(full.Up());
  EXPECT_FALSE(full.Up());
  EXPECT_EQ(full.p, 2);
  FuturePeriods largest{32767, 0};
  EXPECT_FALSE(largest.Up());
  EXPECT_EQ(largest.p, 0);
}

TEST(WithFuturePeriods, AppendsCodesOrRemovesTheLastRows) {
  Eigen::MatrixXd x(3, 2);
  x << 1, 4, 2, 5, 3, 6;
  Eigen::MatrixXd appended(5, 2);
  appended << 1, 4, 2, 5, 3, 6, kCode, kCode, kCode, kCode;
  EXPECT_EQ(WithFuturePeriods(x, 2, kCode), appended);
  EXPECT_EQ(WithFuturePeriods(x, -2, kCode), x.topRows(1));
  EXPECT_EQ(WithFuturePeriods(x, 0, kCode), x);
  EXPECT_EQ(WithFuturePeriods(x, -3, kCode).rows(), 0);
}

}  // namespace
}  // namespace tav
