// The SMINK regression program's session text: the widths' format (one
// integer digit at least, twelve decimals at most, a whole number with its
// point), the singular and plural
// of the X, and the progress lines with their blanks where the suite's
// number routine puts them.
#include "text/nonparametric/smink_regression_text.h"

#include <gtest/gtest.h>

#include "text/nonparametric/kernel_regression_text.h"

namespace tav::test {
namespace {

TEST(SminkRegressionText, OptionPiecesForOneAndTwoX) {
  EXPECT_EQ(SminkWidthText(1), "1.");
  EXPECT_EQ(SminkWidthText(0.516973), "0.516973");
  EXPECT_EQ(SminkWidthText(1.0 / 3), "0.333333333333");
  EXPECT_EQ(SminkCommonWidthText(1, 0.5),
            "\r\nThe marginal density of the X-variable and the regression function \r\n"
            "will be estimated using common SMINK window width gamma = 0.5\r\n");
  EXPECT_EQ(SminkCommonWidthText(2, 1).substr(0, 45), "\r\nThe marginal density of the X-variables and");
  EXPECT_EQ(SminkGridSearchText(".516973", 5),
            "\r\nThe optimal window widths of the SMINK density and regression \r\n"
            "estimators have been determined by grid search over the interval \r\n[.516973,1]\r\n"
            "Number of grid points = 5\r\n");
  EXPECT_EQ(SminkDensityWidthText(1, 1),
            "Optimal window width of the SMINK estimator of the marginal density of \r\nthe X-variable: 1.\r\n");
  EXPECT_EQ(SminkDensityWidthText(2, 0.75).substr(73), "the X-variables: 0.75\r\n");
  EXPECT_EQ(SminkRegressionWidthText(0.6),
            "Optimal window width of the SMINK estimator of the regression \r\nfunction: 0.6\r\n");
}

TEST(SminkRegressionText, ProgressLines) {
  EXPECT_EQ(SminkSearchProgress(false, 0.516973, 1, 8), " Computing SMINK density for gamma =0.51697 [done:12.50%]");
  EXPECT_EQ(SminkSearchProgress(true, 1, 0, 2), " Computing SMINK regression for gamma =1.00000 [done:0.00%]");
  // The whole part, even when the product of two counts is beyond 16 bits.
  EXPECT_EQ(SminkGridProgress(2, 3), " Computing SMINK regression function. Done 66%");
  EXPECT_EQ(SminkGridProgress(40000, 40000), " Computing SMINK regression function. Done 100%");
}

TEST(SminkRegressionText, VariablesSummaryPutsYFirst) {
  const KernelXSummary y{"price", 14, 199.9, 505, 317.49, false};
  const KernelXSummary x{"bedrms", 14, 3, 4, 3.5, true};
  EXPECT_EQ(KernelVariablesSummaryText(y, {x}),
            "Y = price\r\nMinimum: 199.9\r\nMaximum: 505.\r\nMean:    317.49\r\n"
            "Number of available observations: 14\r\nDistribution type: continuous\r\n"
            "X = bedrms\r\nMinimum: 3.\r\nMaximum: 4.\r\nMean:    3.5\r\n"
            "Number of available observations: 14\r\nDistribution type: discrete\r\n");
  // Two X: an empty line after every block, Y's included.
  const std::string two = KernelVariablesSummaryText(y, {x, x});
  EXPECT_NE(two.find("discrete\r\n\r\nX(2) = bedrms"), std::string::npos);
  EXPECT_EQ(two.substr(two.size() - 4), "\r\n\r\n");
  EXPECT_NE(two.find("continuous\r\n\r\nX(1)"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
