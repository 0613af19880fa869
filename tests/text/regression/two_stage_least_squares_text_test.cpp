// The results text of two-stage least squares: one model against a golden
// text, and the parts that the data's kind, the number of regressors and
// long names change.
#include "text/regression/two_stage_least_squares_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/num/regression/reference_models.h"
#include "tests/num/regression/reference_values.h"

namespace tav {
namespace {

const std::string kYName = "y";

// CR LF line ends for the golden texts below, written with LF.
std::string CrLf(const char* text) {
  std::string out;
  for (const char* p = text + 1; *p; ++p) {  // without the raw string's first line break
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return out;
}

// The sums in exponent form with two digits in front of the point; RSS and
// TSS to the 7 significant digits of the single-precision numbers the
// program keeps for display (85.852749997 shows as 85.85275, not as the
// float's 85.852753). The variance matrix in the common
// library's plain form, left-aligned.
const char* const kTable = R"(

2SLS estimation results for Y = y
Variables                                2SLS estimate   t-value
                                                       [p-value]
x                                             0.740144     7.227
                                                       [0.00000]
w                                             0.434325     4.237
                                                       [0.00002]
1                                             1.038823     7.817
                                                       [0.00000]
)";
const char* const kRest = R"(
[The p-values are two-sided and based on the normal approximation]

Standard error of the residuals = 94.078685E-002
Residual sum of squares (RSS) =   85.85275E+000
Total sum of squares (TSS) =      31.51992E+001
R-square =          0.727624
Adjusted R-square = 0.722008
Effective sample size (n) = 100

If the model is correctly specified, in the sense that the conditional
expectation of the model error u relative to the instrumental variables 
equals zero, then the 2SLS parameter estimators b(1),...,b(3), 
minus their true values, times the square root of the sample size n (=100), 
are (asymptotically) jointly normally distributed with zero mean vector
and variance matrix:

1.048851323   -0.3481747989 -0.1563168755 
-0.3481747989 1.0506241242  -0.8435744706 
-0.1563168755 -0.8435744706 1.7659377744  

provided that the conditional variance of the model error u is constant
(u is homoskedastic)
)";

TEST(TwoStageLeastSquaresText, GoldenText) {
  const TwoStageLeastSquaresSpecification s = test::TwoStageReferenceModel();
  const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const TwoStageLeastSquaresText t = WriteTwoStageLeastSquaresResults(s, r);
  EXPECT_EQ(t.table, CrLf(kTable));
  EXPECT_EQ(t.rest, CrLf(kRest));
  EXPECT_EQ(t.parameterLabels,
            (std::vector<std::string>{"x                                             0.740144     7.227",
                                      "w                                             0.434325     4.237",
                                      "1                                             1.038823     7.817"}));
}

TEST(TwoStageLeastSquaresText, TimeSeriesTwoRegressorsAndLongNames) {
  TwoStageLeastSquaresSpecification s = test::TwoStageReferenceModel();
  s.X = s.X.rightCols(2).eval();  // w and the intercept, w instrumented by itself and the others
  s.regressorNames = {"a name of exactly forty-one characters ..", "1"};
  s.timeSeries = true;
  const TwoStageLeastSquaresResult r = EstimateTwoStageLeastSquares(s);
  ASSERT_EQ(r.status, NumericStatus::Success);
  const TwoStageLeastSquaresText t = WriteTwoStageLeastSquaresResults(s, r);
  EXPECT_EQ(t.parameterLabels[0].substr(0, 41), "a name of exactly forty-one characters.. ");
  EXPECT_NE(t.rest.find("relative to the instrumental variables \r\n"
                        "and all lagged dependent (Y) variables and lagged instrumental variables \r\n"
                        "equals zero, then the 2SLS parameter estimators b(1),b(2), \r\n"),
            std::string::npos);
}

TEST(TwoStageLeastSquaresText, FailureTexts) {
  TwoStageLeastSquaresSpecification collinear = test::TwoStageReferenceModel();
  collinear.Z.col(2) = 2 * collinear.Z.col(1);
  const std::string text = TwoStageLeastSquaresFailureText(EstimateTwoStageLeastSquares(collinear));
  EXPECT_EQ(text.substr(0, text.find("Singular matrix:")),
            "The instrumental variables are multicollinear, i.e., there exists an\r\n"
            "(almost) exact linear relationship between the instrumental variables.\r\n"
            "Respecify your model!\r\n");
  EXPECT_NE(text.find("Singular matrix:\r\n1.8636980633 0.1179056846 0.2358113692 0.957671     \r\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 54), "0.957671     0.091468     0.182936     1            \r\n");

  TwoStageLeastSquaresSpecification under = test::TwoStageReferenceModel();
  under.Z = under.Z.leftCols(2).eval();
  EXPECT_EQ(TwoStageLeastSquaresFailureText(EstimateTwoStageLeastSquares(under)),
            "The matrix X'Z(Z'Z^-1)Z'X is near-singular.\r\nRespecify your model!\r\n");
}

}  // namespace
}  // namespace tav
