// The names, list texts and model text of the panel generator.
#include "text/generator/panel_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

// Each period gives its Y and then its X variables, 3 names when there are two X. Ten periods of
// levels and nine differences make 19*3 = 57 names, and a difference is the later period minus the
// one before it.
TEST(PanelTextsTest, NamesListLevelsThenDifferences) {
  EXPECT_EQ(PanelVariableNames(3, 1), (std::vector<std::string>{"Y(t=1)", "X(t=1,1)", "Y(t=2)", "X(t=2,1)", "Y(t=3)",
                                                                "X(t=3,1)", "Y(t=2) - Y(t=1)", "X(t=2,1) - X(t=1,1)",
                                                                "Y(t=3) - Y(t=2)", "X(t=3,1) - X(t=2,1)"}));
  EXPECT_EQ(PanelVariableNames(10, 2).size(), 19u * 3u);
  EXPECT_EQ(PanelVariableNames(10, 2).back(), "X(t=10,2) - X(t=9,2)");
}

TEST(PanelTextsTest, FunctionListTexts) {
  const char* const expected[8] = {"X(12) = Z(12)",       "X(12) = abs(Z(12) )",        "X(12) = Z(12)^2",
                                   "X(12) = exp(Z(12))",  "X(12) = max(Z(12),0)",       "X(12) = min(Z(12),0)",
                                   "X(12) = sign(Z(12))", "X(12) = [sign(Z(12)) + 1]/2"};
  // The codes start at 1 and the array at 0. The strings are held to the character, even the blank
  // before the last parenthesis of the abs form.
  for (int code = 1; code <= 8; ++code) EXPECT_EQ(XFunctionListText(code, 12), expected[code - 1]);
  EXPECT_EQ(XFunctionListText(9, 1), "");
}

// The defaults of one X variable: p = 0, Q = 1 and the first function.
TEST(PanelTextsTest, ModelTextOfTheDefaults) {
  // The pieces bring their own line ends, so a blank line lost or doubled where two of them meet
  // shows up here. A minus sign takes the place of the blank after "e =", and a row of Q ends with
  // a blank while one of p does not.
  const std::string text =
      PanelModelOpening() + PanelRegressorCountLine(1) +
      PanelTransformationBlock("Each X variable ...", Eigen::VectorXd::Zero(1), Eigen::MatrixXd::Identity(1, 1), 1) +
      PanelFunctionLines(1, XFunctionListText(1, 1)) +
      PanelOptionsBlock(0.5, Eigen::VectorXd::Ones(1), 0, 1, -1.25, 3, 50);
  EXPECT_EQ(text,
            "Panel data model:\r\n"
            "y(i,t) = a.y(i,t-1) + b'x(i,t) + c + d.u(i) + e.v(i,t), t = 1, ...,T, i = 1,...,N,\r\n"
            "where:\r\n"
            "     x(i,t)  is an m-variate vector of exogenous variables,\r\n"
            "     d.u(i) is the fixed or random effect, with u(i) drawn from the N(0,1) distribution,\r\n"
            "     e.v(i,t) is the error term, with v(i,t) drawn from the N(0,1) distribution.\r\n"
            "Chosen options:\r\n"
            "m = 1\r\n"
            "Each X variable ...\r\n\r\nZ -> p + QZ, where\r\n\r\np =\r\n0\r\n\r\nQ =\r\n1 \r\n\r\n"
            "Transformation for X(1):\r\nX(1) = Z(1)\r\n"
            "\r\na = .5\r\n\r\nb =\r\n1\r\n\r\nc = 0\r\nd = 1\r\ne =-1.25\r\nT = 3\r\nN = 50\r\n");
}

}  // namespace
}  // namespace tav
