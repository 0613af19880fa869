// The transcript lines of the Wald and KVB windows and the manual forecast's
// texts, against golden texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "num/regression/manual_forecast.h"
#include "text/regression/kvb_test_text.h"
#include "text/regression/manual_forecast_text.h"
#include "text/regression/restriction_text.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

// The statistic 5.99 lies above the 10 % value 4.61 and just below the 5 % value 5.99146, so one
// block shows both conclusions. Statistic and 5 % value print alike, so the decision has to be
// made before rounding. Offset 29 is where the 15-character value field starts: "Chi-square(1234)"
// has 16 characters and so loses its C.
TEST(RestrictionText, WaldResultBlocksOfBothTests) {
  // Chi-square(2) at 5.99: p = exp(-2.995); the 5 % critical value is 5.99146.
  EXPECT_EQ(WaldResultBlock("Wald test:", 5.99, kJointWaldPattern, 2),
            (Lines{"Wald test:                              5.99", "Asymptotic null distribution:  Chi-square(2)",
                   "  p-value = 0.05004", "  Significance levels:        10%         5%",
                   "  Critical values:           4.61       5.99", "  Conclusions:             reject     accept"}));
  // Below 1 the joint test drops the leading zero, the restriction test keeps it.
  EXPECT_EQ(WaldResultBlock("Wald test:", 0.25, kJointWaldPattern, 1)[0].substr(29), "            .25");
  EXPECT_EQ(WaldResultBlock("Wald test statistic:", 0.25, kRestrictionWaldPattern, 1)[0],
            "Wald test statistic:                    0.25");
  // A degrees-of-freedom text too long for its field loses its left end.
  EXPECT_EQ(WaldResultBlock("Wald test:", 1200, kJointWaldPattern, 1234)[1].substr(29), "hi-square(1234)");
}

// The first number given to RestrictionLines is the right-hand side and the others are the
// coefficients of the names in order, so there is one number more than there are names.
TEST(RestrictionText, RestrictionsAsTypedAsPromptedAndInMatrixForm) {
  EXPECT_EQ(RestrictionLines({0, 1, -1}, {"b(1)", "b(2)"}), (Lines{"1.b(1)-1.b(2) = 0."}));
  // A zero coefficient is still written out, as 0.b(3), and a whole number keeps its decimal
  // point.
  EXPECT_EQ(RestrictionLines({-2.5, 0.125, 0, 3}, {"b(1)", "b(3)", "b(4)"}), (Lines{"0.125b(1)+0.b(3)+3.b(4) = -2.5"}));
  // The older window wraps the terms at the width of the first parameter line.
  EXPECT_EQ(RestrictionLines({10, 1, -2, 3}, {"b(1)", "b(2)", "b(3)"}, 13), (Lines{"1.b(1)-2.b(2)", "+3.b(3) = 10."}));
  // "1.b(1)-2.b(2)" and "+3.b(3) = 10." have 13 characters each and just fit the width of 13
  // above. At 12 neither fits, so each term gets a line and the right-hand side moves to its own.
  EXPECT_EQ(RestrictionLines({10, 1, -2, 3}, {"b(1)", "b(2)", "b(3)"}, 12),
            (Lines{"1.b(1)", "-2.b(2)", "+3.b(3)", " = 10."}));

  struct PromptCase {
    Lines names;
    char letter;
    RestrictionPrompt expected;
  };
  // The index after the letter counts positions among the chosen names, not parameter numbers:
  // s(2) goes with b(3). With three names the prompt shortens its list to "c(1) .... c(3)", while
  // the pattern still writes out each term.
  const std::vector<PromptCase> prompts = {
      {{"b(2)"}, 's', {"Linear restriction: s(0) = s(1)b(2)", "Enter s(0) s(1) and hit the enter key or click 'OK':"}},
      {{"b(1)", "b(3)"},
       's',
       {"Linear restriction: s(0) = s(1)b(1) + s(2)b(3)", "Enter s(0) s(1) s(2) and hit the enter key or click 'OK':"}},
      {{"b(1)", "b(3)", "b(4)"},
       'c',
       {"Linear restriction: c(0) = c(1)b(1) + c(2)b(3) + c(3)b(4)",
        "Enter c(0) c(1) .... c(3) and hit the enter key or click 'OK':"}},
  };
  for (const PromptCase& c : prompts) {
    const RestrictionPrompt p = RestrictionEntryPrompt(c.names, c.letter);
    EXPECT_EQ(p.pattern, c.expected.pattern);
    EXPECT_EQ(p.prompt, c.expected.prompt);
  }

  // The comma initializer fills R row by row. A column is as wide as the longest entry of its
  // matrix plus one blank: 4 for R because of "0.5", 6 for c because of "-1.25".
  Eigen::MatrixXd R(2, 3);
  R << 1, -1, 0, 0.5, 0, 12;
  EXPECT_EQ(MatrixFormLines(R, Eigen::Vector2d(0, -1.25), false),
            (Lines{"Null hypothesis in matrix form: Rb = c, where", "R =", "  1. -1.  0.", " 0.5  0. 12.",
                   "and c =", "    0.", " -1.25"}));
  // The last argument decides only the comma before "where" in this heading.
  EXPECT_EQ(MatrixFormLines(R, Eigen::Vector2d(0, 1), true).front(), "Null hypothesis in matrix form: Rb = c where");
  // The store line has another number format than the matrix form: no decimal point after whole
  // numbers, no zero before .5, and a place for the sign after each separating blank.
  EXPECT_EQ(RestrictionStoreLine({0, -1, 0.5}), "  0 -1  .5");
}

TEST(RestrictionText, MarksAndShortNames) {
  // The mark overwrites the last three blanks, so the label keeps its length of 12. A label
  // already marked, or one without blanks at its end, comes back unchanged.
  EXPECT_EQ(Marked("b(1)  1.5   "), "b(1)  1.5(*)");
  EXPECT_EQ(Marked("b(1)  1.5(*)"), "b(1)  1.5(*)");
  EXPECT_EQ(Marked("abc"), "abc");
  // Positions count from 0. The limit of 3 leaves out the marked "x(*)" at position 3, which the
  // call without a limit reports.
  EXPECT_EQ(MarkedPositions({"b(1)(*)", "b(2)", "b(3)(*)", "x(*)"}, 3), (std::vector<int>{0, 2}));
  EXPECT_EQ(MarkedPositions({"b(1)(*)", "b(2)", "b(3)(*)", "x(*)"}), (std::vector<int>{0, 2, 3}));
  // The name ends at the first closing parenthesis, not at the one after 1.2; without a
  // parenthesis the result is empty.
  EXPECT_EQ(ShortParameterName("b(2)      0.5 (1.2)"), "b(2)");
  EXPECT_EQ(ShortParameterName("sigma"), "");
  // An empty name is joined like the others and leaves two blanks between its equals signs.
  EXPECT_EQ(JointHypothesisLine({"b(1)", "", "b(3)"}), "b(1) =  = b(3) = 0");
}

TEST(KvbText, HeaderParameterLinesAndResults) {
  const std::string header = KvbHeaderText("y (detrended)", {"x (detrended)"}, Eigen::VectorXd::Constant(1, -0.5), 60);
  EXPECT_EQ(header,
            "KVB test of linear parameter restrictions.\r\n"
            "The test needs no estimate of the long-run variance of the errors: it\r\n"
            "standardizes by the partial sums of the residuals instead.\r\n"
            "\r\n"
            "Linear regression model: \r\n"
            "Y = b(1)X(1) + U,\r\n"
            "where Y = y (detrended)\r\n"
            "and\r\n"
            "OLS estimate   X-variable\r\n"
            "b(1)=-0.500000 X(1)=x (detrended)\r\n"
            "\r\n"
            "Effective sample size: n = 60\r\n"
            "\r\n"
            "Given an m x 1 matrix R of rank m, and an m-vector c, the test statistic \r\n"
            "of the KVB test is:\r\n"
            "F = n(Rb-c)'[(RBR')^-1](Rb-c)/m,\r\n"
            "where b is the vector of OLS estimators, and B is the \"B hat\" matrix:\r\n");
  // Four regressors bring the shortened equation and the plural heading, where the single
  // regressor above has its one term and the singular.
  const std::string four = KvbHeaderText("y", {"a", "b", "c", "d"}, Eigen::Vector4d(1, 2, 3, 4), 10);
  EXPECT_NE(four.find("\r\nY = b(1)X(1) +...+ b(4)X(4) + U,\r\n"), std::string::npos);
  EXPECT_NE(four.find("\r\nOLS estimates X-variables\r\n"), std::string::npos);

  // Estimates are right-aligned and names padded to the longest, here 18 characters, so the lines
  // have equal length.
  const Lines lines = KvbParameterLines({"income", "a much longer name"}, Eigen::Vector2d(1.234567, -12.5));
  EXPECT_EQ(lines, (Lines{"b(1)=  1.234567 X(1)=income            ", "b(2)=-12.500000 X(2)=a much longer name"}));

  // A list line has 70 characters. The long name is cut to make room for "..." and a blank, while
  // the second line loses only padding and gets no dots.
  const std::string longName(60, 'v');
  const Lines cut = KvbListLines(KvbParameterLines({longName, "z"}, Eigen::Vector2d(1, 2)));
  EXPECT_EQ(cut[0].size(), 70u);
  EXPECT_EQ(cut[0].substr(62), "vvvv... ");
  EXPECT_EQ(cut[1].substr(62), "        ");

  // A statistic equal to the critical value 46.39 is accepted; rejection needs a larger one.
  EXPECT_EQ(KvbResultLines(46.39, 1),
            (Lines{"KVB test statistic:           46.39",
                   "Significance level: Critical value: Conclusion:", "10%                           28.88      Reject",
                   "5%                            46.39      Accept"}));
  // Thirty restrictions are the last with critical values. At 31 the statistic is still shown, but
  // a note replaces the table.
  EXPECT_EQ(KvbResultLines(200, 30)[3], "5%                           211.40      Accept");
  EXPECT_EQ(KvbResultLines(200, 31), (Lines{"KVB test statistic:          200.00",
                                            "Critical values are not available for more than 30 restrictions!"}));
}

TEST(ManualForecastText, ResultExplanationAndIntervalsFromFullPrecision) {
  EXPECT_EQ(ForecastVariablesText("y", {"1", "2.5", "-1000.25"}, {"1", "x", "z"}),
            "Dependent variable:\r\nY = y\r\nExplanatory variables:\r\n"
            "Value    Name\r\n1        1\r\n2.5      x\r\n-1000.25 z\r\n");
  // Both figures are rounded to six decimals and end in the same column.
  const ForecastFigures f = FormatForecastFigures(-123.4567891, 0.5);
  EXPECT_EQ(ForecastResultText(f),
            "\r\nForecast of Y:           -123.456789\r\nForecast standard error:    0.500000\r\n");
  // The text changes from the t to the normal distribution between 34 and 35 degrees of freedom.
  EXPECT_NE(ForecastExplanationText(34).find("a t distribution\r\nwith 34 degrees of freedom. \r\n"),
            std::string::npos);
  EXPECT_NE(ForecastExplanationText(35).find("approximately\r\na standard normal distribution. \r\n"),
            std::string::npos);

  // A variable measured in small units: the standard error shows as
  // 0.000000, yet the interval is formed from its full value.
  const double forecast = 0.0004, se = 4e-7;
  EXPECT_EQ(FormatForecastFigures(forecast, se).standardError, "0.000000");
  // About 2 x 4e-7 = 8e-7 on each side gives 0.0003992 and 0.0004008, hence the rounded bounds. A
  // standard error taken from its printed zero would give two equal bounds.
  const ForecastInterval i = ComputeForecastInterval(forecast, se, 50, 95);
  EXPECT_EQ(ForecastIntervalLine("95", i.lower, i.upper), "95% confidence interval of Y: [0.000399,0.000401]\r\n");
}

}  // namespace
}  // namespace tav
