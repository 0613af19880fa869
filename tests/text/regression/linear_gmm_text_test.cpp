// The linear GMM results text: its columns, the width of the t-value field,
// the test section that only an overidentified system has, and the matrix
// blocks with their zeros.
#include "text/regression/linear_gmm_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/text/printer_inputs.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

using test::LinearGmmTwoParameters;

TEST(LinearGmmText, ExactlyIdentifiedSystemHasNoTestSection) {
  const LinearGmmText t = WriteLinearGmmResults(LinearGmmTwoParameters(0, 0));
  const std::string expected =
      "\r\n\r\n"
      "GMM estimation results (t-values in parentheses)\r\n"
      "[The (two-sided) p-values are based on the normal approximation)]\r\n"
      "b(1) =            0.50000   (2.50), [p-value = 0.01242]\r\n"
      "b(2) =          -12.25000 (-24.50), [p-value = 0.00000]\r\n"
      "Pseudo R-square Y(1) =                   0.75\r\n"
      "RSS Y(1) =                      1.2500000E+01\r\n"
      "TSS Y(1) =                      5.0000000E+01\r\n"
      "\r\n"
      "\r\n"
      "Variance matrix of the model errors:\r\n"
      " 1.000000E+000\r\n"
      "\r\n"
      "Asymptotic variance matrix of sqrt(n)[b -true value]\r\n"
      " 4.000000E+000             0\r\n"
      "             0 2.500000E+001\r\n";
  EXPECT_EQ(t.text, expected);
  ASSERT_EQ(t.parameterLabels.size(), 2u);
  EXPECT_EQ(t.parameterLabels[0], "b(1) =            0.50000   (2.50), [p-value = 0.01242]");
}

TEST(LinearGmmText, OveridentifiedSystemReportsTheChiSquareTest) {
  const LinearGmmText t = WriteLinearGmmResults(LinearGmmTwoParameters(2, 7.125));
  const TestConclusionLines c = WriteTestConclusion(7.125, 2);
  const std::string section =
      "TSS Y(1) =                      5.0000000E+01\r\n\r\n"
      "The GMM objective function yields a chi-square test:\r\n"
      "Test statistic = 7.13  Degrees of freedom = 2\r\n" +
      c.pLine + "\r\n" + c.levelLine + "\r\n" + c.criticalLine + "\r\n" + c.conclusionLine +
      "\r\n"
      "Rejection implies that the instruments are correlated with the errors!\r\n"
      "\r\n"
      "Variance matrix of the model errors:\r\n";
  EXPECT_NE(t.text.find(section), std::string::npos) << t.text;
}

TEST(LinearGmmText, ColumnsKeepTheirWidths) {
  // From parameter 10 on the label is longer and still fills 10 columns; the
  // t-value field is as wide as the longest t-value text plus its brackets.
  EXPECT_EQ(ParameterLine(10, 1.5, 3, 0.0027, 6), "b(10) =           1.50000 (3.00), [p-value = 0.00270]");
  EXPECT_EQ(ParameterLine(2, 1.5, 3, 0.0027, 9), "b(2) =            1.50000    (3.00), [p-value = 0.00270]");
  // An estimate beyond the 15 columns loses its leading digits, as the
  // fixed columns of the box demand.
  EXPECT_EQ(ParameterLine(1, 123456789012.5, 1, 0.5, 6).substr(10, 15), "456789012.50000");
}

TEST(LinearGmmText, FailureMessages) {
  LinearGmmResult r;
  r.failure = LinearGmmFailure::SingularWeighting;
  EXPECT_EQ(LinearGmmFailureText(r), "Weighting matrix is singular\r\nRESPECIFY YOUR MODEL OR THE INSTRUMENTS!\r\n");
  r.failure = LinearGmmFailure::SingularVariance;
  EXPECT_EQ(LinearGmmFailureText(r),
            "Attempt to invert a singular matrix while computing the\r\n"
            "variance matrix of the GMM parameter estimators\r\n"
            "RESPECIFY YOUR MODEL OR THE INSTRUMENTS!\r\n");
}

}  // namespace
}  // namespace tav
