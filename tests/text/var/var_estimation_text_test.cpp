// The report of a VAR estimation step, line for line, and the labels the
// Wald inputs take from it.
#include "text/var/var_estimation_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

VarEstimate TwoEquations() {
  VarEstimate e;
  e.b.resize(3);
  e.b << 0.5, -1.25e-3, 2;
  e.V = Eigen::MatrixXd::Identity(3, 3);
  e.V(1, 1) = 4e-6;
  e.sigma.resize(2, 2);
  e.sigma << 4e-4, 1e-4, 1e-4, 9e-4;
  e.L.resize(2, 2);
  e.L << 0.02, 0, 0.005, 0.029580398915498;
  e.rss = Eigen::Vector2d(0.08, 0.18);
  e.tss = Eigen::Vector2d(0.1, 0.36);
  e.status = NumericStatus::Success;
  return e;
}

VarReportNames Names() {
  return {{"GDP ", "Consumption"}, {{"LAG1[GDP]", "1"}, {"LAG1[A_series_name_long_enough_to_be_cut]"}}};
}

TEST(VarEstimationText, CoefficientLinesAreSixtySixCharactersAndCutLongNames) {
  const auto lines = VarCoefficientLines(Names(), TwoEquations(), 100);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 66u) << line;
  EXPECT_EQ(lines[0], "x(1,1) = LAG1[GDP]                          50.00000E-02      5.00");
  // The pattern writes two places before the point. A negative estimate keeps its sign in the column, and so does its
  // t-value.
  EXPECT_EQ(lines[1], "x(1,2) = 1                                 -12.50000E-04     -6.25");
  EXPECT_EQ(lines[2].substr(0, 41), "x(2,1) = LAG1[A_series_name_long_enoug.. ");
  // Exactly 40 characters stay whole, followed by one blank.
  const VarReportNames forty{{"a", "b"}, {{std::string(31, 'n')}, {"1", "1"}}};
  EXPECT_EQ(VarCoefficientLines(forty, TwoEquations(), 100)[0].substr(0, 41), "x(1,1) = " + std::string(31, 'n') + " ");
}

TEST(VarEstimationText, ReportOfALeastSquaresStep) {
  const std::string text = VarEstimatesText("model", Names(), TwoEquations(), 100, VarStepKind::Ols, 1);
  const std::string expected =
      "model\r\n"
      "OLS estimation results:\r\n"
      "\r\n"
      "y(1) = GDP\r\n"
      "Explanatory variables                       OLS estimate   t-value\r\n"
      "                                                         [p-value]\r\n"
      "x(1,1) = LAG1[GDP]                          50.00000E-02      5.00\r\n"
      "                                                         [0.00000]\r\n"
      "x(1,2) = 1                                 -12.50000E-04     -6.25\r\n"
      "                                                         [0.00000]\r\n"
      "[The p-values are two-sided and based on the normal approximation]\r\n"
      "[The t-values' standard errors divide the residual sums of squares by n;\r\n"
      " the s.e. below divides by n - 2]\r\n"
      "s.e.:                             28.57143E-03\r\n"
      "R-Square:                               0.2000\r\n"
      "n:                                         100\r\n"
      "\r\n"
      "y(2) = Consumption\r\n"
      "Explanatory variables                       OLS estimate   t-value\r\n"
      "                                                         [p-value]\r\n"
      "x(2,1) = LAG1[A_series_name_long_enoug..    20.00000E-01     20.00\r\n"
      "                                                         [0.00000]\r\n"
      "[The p-values are two-sided and based on the normal approximation]\r\n"
      "[The t-values' standard errors divide the residual sums of squares by n;\r\n"
      " the s.e. below divides by n - 1]\r\n"
      "s.e.:                             42.64014E-03\r\n"
      "R-Square:                               0.5000\r\n"
      "n:                                         100\r\n"
      "\r\n"
      "\r\n"
      "Error variance matrix based on OLS residuals:\r\n"
      "   4.00000E-004   1.00000E-004\r\n"
      "   1.00000E-004   9.00000E-004\r\n"
      "\r\n"
      "= LL', where L =\r\n"
      "   2.00000E-002              0\r\n"
      "   5.00000E-003   2.95804E-002\r\n";
  EXPECT_EQ(text, expected);
  // From the second SUR round on the title counts the rounds.
  const std::string sur = VarEstimatesText("model", Names(), TwoEquations(), 100, VarStepKind::Sur, 2);
  EXPECT_EQ(sur.substr(0, 63), "model\r\nSUR estimation results for SUR iteration round 2\r\n\r\ny(1)");
  EXPECT_NE(sur.find("Explanatory variables                       SUR estimate   t-value"), std::string::npos);
}

TEST(VarEstimationText, MaximumLikelihoodStepShowsEveryRowOfL) {
  VarFimlVariance f;
  f.theta = Eigen::Vector3d(0.02, -0.005, 0.03);
  f.W = Eigen::Matrix3d::Identity() * 0.01;
  f.logLikelihood = 1872.0043481173825;
  f.status = NumericStatus::Success;
  const std::string text = VarFimlText(f, 100, 2);
  const std::string expected =
      "\r\nL = \r\n"
      "   2.00000E-002              0\r\n"
      "         (2.00)\r\n"
      "      [0.04550]\r\n"
      "  -5.00000E-003   3.00000E-002\r\n"
      "        (-0.50)         (3.00)\r\n"
      "      [0.61708]      [0.00270]\r\n"
      "(t-values in parentheses)\r\n"
      "[p-values in square brackets (two-sided, based on the normal approximation)]\r\n"
      "\r\n"
      "Log-likelihood: 18.720043E+002\r\n";
  EXPECT_EQ(text, expected);
  const auto labels = VarFactorElementLabels(f, 100);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1], "L(2,1)                                     -50.00000E-04     -0.50");
  EXPECT_EQ(VarConvergenceText(1.5e-7),
            "\r\nMaximum absolute difference of the elements of the matrix L with\r\n"
            "the corresponding elements of the previous matrix L: 15.00000E-008\r\n\r\n");
}

}  // namespace
}  // namespace tav
