// The texts of the ICM tests: which conclusion a statistic on a bound gets
// (the WICM statistic compared rounded, the ICM one as it is), the
// bootstrap's conclusions at the levels themselves, a stopped run, the
// bootstrap's residual scale, and the model text with its small-sample
// warning.
#include "text/icm/icm_test_text.h"

#include <gtest/gtest.h>

#include <Eigen/Core>

#include <string>
#include <vector>

#include "num/icm/icm_sample.h"
#include "num/icm/icm_wild_bootstrap.h"

namespace tav {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(IcmTestText, StatisticsOnTheBoundsTakeTheLowerRow) {
  struct Case {
    IcmProgram program;
    double ratio;
    const char* written;
    const char* conclusion;
  };
  const Case cases[] = {
      {IcmProgram::Series, 6.81, "6.81", "between 1% and 5%"},
      {IcmProgram::Series, 6.814, "6.81", "between 1% and 5%"},  // rounded before it is compared
      {IcmProgram::Independent, 6.814, "6.81", "less than 1%"},
      {IcmProgram::Independent, 4.26, "4.26", "between 5% and 10%"},
      {IcmProgram::Series, 3.23, "3.23", "not rejected at significance level greater than 10%"},
      {IcmProgram::Independent, .05, "0.05", "not rejected"},
      {IcmProgram::Series, 12, "12.00", "less than 1%"},
  };
  for (const Case& c : cases) {
    const IcmStatisticText t = IcmStatisticLines(c.program, c.ratio);
    const std::string name = c.program == IcmProgram::Series ? "WICM" : "ICM";
    EXPECT_TRUE(Has(t.result, name + " test statistic: " + c.written + "\r\n")) << c.ratio;
    EXPECT_TRUE(Has(t.result, c.conclusion)) << c.ratio << t.result;
    EXPECT_TRUE(Has(t.result, " 1% significance level: 6.81\r\n"));
    // The advice is shown, not kept in the result.
    EXPECT_FALSE(Has(t.result, "bootstrap"));
    EXPECT_TRUE(Has(t.advice, "Note that the bootstrap may take a lot of computing time!\r\n"));
  }
}

// A sample of n observations with m estimated parameters.
IcmSample SampleOf(int n, int m) {
  IcmSample sample;
  sample.residual = Eigen::VectorXd::Zero(n);
  sample.derivative = Eigen::MatrixXd::Zero(n, m);
  return sample;
}

TEST(IcmTestText, BootstrapConclusionsAndAStoppedRun) {
  const std::vector<double> statistics(500, 1.5);
  const IcmSample sample = SampleOf(200, 2);
  struct Case {
    double p;
    const char* conclusion;
  };
  for (const Case& c : {Case{.01, "H0 is rejected at the 1% significance level\r\n"},
                        Case{.05, "at the 5% significance level but not\r\nat the 1% level.\r\n"},
                        Case{.10, "at the 10% significance level but not\r\nat the 5% level.\r\n"},
                        Case{.102, "H0 is not rejected at the 10% significance level.\r\n"}}) {
    const std::string t = IcmBootstrapResultText(IcmProgram::Series, {}, 500, false, c.p, statistics, sample);
    EXPECT_TRUE(Has(t, c.conclusion)) << c.p;
    EXPECT_TRUE(Has(t, "by random signs (-1 or 1)\r\nand by sqrt(n/(n-m)) = sqrt(200/198) = 1.0050, m the"));
    EXPECT_EQ(t.rfind("Bootstrap results\r\n", 0), 0u);  // no empty line before it in the WICM text
  }
  const std::string stopped = IcmBootstrapResultText(IcmProgram::Independent, {}, 500, true, 3.0 / 37,
                                                     std::vector<double>(37, 2.0), SampleOf(753, 4));
  EXPECT_EQ(stopped,
            "\r\nBootstrap results\r\np-value after 37 bootstraps: 0.081081\r\n"
            "Each bootstrap multiplies the residuals by random signs (-1 or 1)\r\n"
            "and by sqrt(n/(n-m)) = sqrt(753/749) = 1.0027, m the number of\r\n"
            "estimated parameters: fitted residuals are smaller than the errors.\r\n");
  // Another choice says what it does.
  EXPECT_EQ(IcmBootstrapMethodLines({IcmMultipliers::Normal, false}, SampleOf(753, 4)),
            "Each bootstrap multiplies the residuals by standard normal numbers.\r\n");
  EXPECT_EQ(IcmBootstrapPValueLine(1, 1), "p-value after 1 bootstrap:  1.000000");
}

TEST(IcmTestText, ModelTextWarnsBelowTwoHundredObservations) {
  const std::string ok = IcmModelText(IcmProgram::Series, {"Model line"}, 200, "");
  EXPECT_EQ(ok.rfind("Model line\r\n\r\nEffective sample size = 200\r\n", 0), 0u);
  EXPECT_TRUE(Has(ok, "     H0: Pr(E[U(t)|Z(t-1),Z(t-2),Z(t-3),....] = 0] = 1,\r\n"));
  EXPECT_FALSE(Has(ok, "WARNING:"));
  const std::string small = IcmModelText(IcmProgram::Independent, {}, 199, "");
  EXPECT_TRUE(Has(small, "WARNING:\r\nThe effective sample size is too small for the ICM test.\r\n"));
  EXPECT_EQ(IcmModelText(IcmProgram::Series, {"m"}, 0, "File Z.TMP is corrupt!"),
            "m\r\n\r\nFile Z.TMP is corrupt!\r\n");
  EXPECT_EQ(IcmOptionsText(IcmProgram::Series, 5, .5, 14, .9),
            "Chosen options: \r\nc = 5\r\nalpha = .5 => Ln = 14\r\ngamma = .9\r\n");
  EXPECT_EQ(IcmOptionsText(IcmProgram::Independent, 5, .5, 0, .9), "Chosen option for c = 5");
}

}  // namespace
}  // namespace tav
