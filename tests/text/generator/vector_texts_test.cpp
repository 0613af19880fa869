// The vector and matrix texts of the VAR, VECM and panel generators: the
// layouts shown, the splitting of typed texts and the model texts.
#include "text/generator/vector_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tav {
namespace {

TEST(VectorTextsTest, LayoutsShareOneFieldWidthAcrossTheMatrix) {
  EXPECT_EQ(MatrixLayoutText(Eigen::Matrix2d::Identity()), " 1 0\r\n 0 1\r\n");
  Eigen::Matrix2d M;
  M << 1, -0.5, 2, 10;  // entries of one and three characters: every field is four wide
  EXPECT_EQ(MatrixLayoutText(M), "   1 -.5\r\n   2  10\r\n");
  EXPECT_EQ(LeftAlignedMatrixText(M, 3), "1   -.5 \r\n2   10  \r\n");
  EXPECT_EQ(VectorLayoutText(Eigen::Vector2d(1, 0)), " 1\r\n 0\r\n");
  EXPECT_EQ(PlainVectorText(Eigen::Vector2d(0.25, -3)), ".25\r\n-3\r\n");
}

TEST(VectorTextsTest, TypedTextsSplitIntoEntriesOrAreRefused) {
  struct Case {
    const char* text;
    int k;
    bool matrix;
    std::vector<std::string> entries;  // empty: refused
  } cases[] = {
      {" 1 \r\n\r\n", 2, false, {"1", ""}},                       // blanks at the ends go; an empty line is an entry
      {"1\n2\n3\n", 2, false, {"1", "2"}},                        // LF line ends; lines beyond k unread
      {"1 2\r\n3\r\n", 2, false, {}},                             // a blank inside a line
      {"1\r\n", 2, false, {}},                                    // fewer lines than entries
      {"  1   0,5 \r\n-2 3", 2, true, {"1", "0,5", "-2", "3"}},   // runs of blanks; no line end after the last row
      {"1 2 3\r\n4 5 6\r\n", 2, true, {"1", "2 3", "4", "5 6"}},  // surplus stays in the last entry
      {"1\r\n2 3\r\n", 2, true, {}},                              // a row short of entries
      {"1 2\r\n", 2, true, {}},                                   // a row missing
      {"1\t2\r\n3 4\r\n", 2, true, {}},                           // a tab is no separator
      {"7\r\n", 1, true, {"7"}},
  };
  for (const Case& c : cases) {
    const TypedEntries t = c.matrix ? SplitMatrixText(c.text, c.k) : SplitVectorText(c.text, c.k);
    EXPECT_EQ(t.ok, !c.entries.empty()) << c.text;
    if (t.ok) {
      EXPECT_EQ(t.entries, c.entries) << c.text;
    }
  }
  EXPECT_EQ(SplitMatrixText("1 -0.25\r\n10 2\r\n", 2).longest, 5);
}

TEST(VectorTextsTest, ShownValuesAreReadBackToFifteenDigits) {
  Eigen::Matrix2d M;
  M << 1.0 / 3.0, 2, -1e-30, 123456789.123456789;
  const Eigen::MatrixXd shown = AsShown(M);
  EXPECT_EQ(shown(0, 0), 0.333333333333333);
  EXPECT_EQ(shown(0, 1), 2.0);
  EXPECT_EQ(shown(1, 0), 0.0);  // NumToText rounds beyond the 28th decimal away
  EXPECT_EQ(shown(1, 1), 123456789.123457);
  // The largest double stays finite; an infinity, whose text reads as no number, stays infinite.
  const Eigen::MatrixXd edges = AsShown(Eigen::Vector2d(std::numeric_limits<double>::max(), HUGE_VAL));
  EXPECT_TRUE(std::isfinite(edges(0, 0)));
  EXPECT_GT(edges(0, 0), 1.7976931348e308);
  EXPECT_EQ(edges(1, 0), HUGE_VAL);
}

// The model text of the VAR form's defaults, piece by piece as the steps
// append them, and the lines the simulation adds.
TEST(VectorTextsTest, VarModelTextOfTheDefaults) {
  const Eigen::Matrix2d I = Eigen::Matrix2d::Identity();
  const std::string text = VarSpecificationText(2, 1, 50) + VectorBlock("a", Eigen::Vector2d::Zero()) +
                           ImpactBlock(I, I) + FactorBlock(1, 1, 0.5 * I) + SimulationSpanText("VAR", 50);
  EXPECT_EQ(text,
            "Specification of the stationary 2-variate VAR(1) process\r\n"
            "y(t) = a + B.y(t-1) + Du(t)\r\n"
            "for t = 1,..,50, where u(t) is independent 2-variate standard\r\n"
            "normally distributed.\r\n"
            "\r\n"
            "a =\r\n 0\r\n 0\r\n\r\n"
            "D =\r\n 1 0\r\n 0 1\r\n\r\nhence,\r\n\r\nVar(Du(t)) = DD' =\r\n 1 0\r\n 0 1\r\n"
            "\r\nB =\r\n .5  0\r\n  0 .5\r\n"
            "\r\n"
            "The VAR process y(t) is generated for t=-50,..,50,\r\n"
            "where y(t) = 0 for t < -50.\r\n"
            "Only the y(t)'s for t = 1,..,50 has been used as data.\r\n");
}

TEST(VectorTextsTest, VarTextsOfSeveralFactorsNameEachFactorAndLag) {
  EXPECT_EQ(VarSpecificationText(3, 2, 1000),
            "Specification of the stationary 3-variate VAR(2) process\r\n"
            "[(I-B(1)L)(I-B(2)L)]y(t) = a + Du(t)\r\n"
            "for t = 1,..,1000, where L is the lag operator and u(t) is\r\n"
            "independent 3-variate standard normally distributed.\r\n\r\n");
  EXPECT_EQ(FactorBlock(2, 2, Eigen::Matrix2d::Identity()), "\r\nB(2) =\r\n 1 0\r\n 0 1\r\n");
  Eigen::Matrix2d C1, C2;
  C1 << 1, 0, 0, 1;
  C2 << -0.25, 0, 0, 0;
  EXPECT_EQ(ExpandedVarBlock({C1, C2}),
            "\r\nThe model now corresponds to the VAR(2) model\r\n"
            "     y(t) = a+C(1)y(t-1)+C(2)y(t-2)+D.u(t),\r\n"
            "where\r\n"
            "\r\nC(1) =\r\n 1 0\r\n 0 1\r\n"
            "\r\nC(2) =\r\n -.25    0\r\n    0    0\r\n");
}

TEST(VectorTextsTest, VecmSpecificationAndWarning) {
  EXPECT_EQ(VecmSpecificationText(1000),
            "Specification of the bivariate VECM(1) process\r\n"
            "y(t)-y(t-1) = a -  b.(1,-1)y(t-1) +  Du(t)\r\n"
            "for  t=1,..,1000, where b is a 2x1 vector, (1,-1)' is the\r\n"
            "cointegrated vector, and u(t) is independent k-variate standard\r\n"
            "normally distributed. Note that\r\n"
            "(1,-1)y(t) = (1,-1)a + (1-(1,-1)b)(1,-1)y(t-1) +  (1,-1)Du(t),\r\n"
            "which is stationary if 0 < (1,-1)b < 2.\r\n\r\n");
  EXPECT_EQ(SimulationSpanText("VECM(1)", 100),
            "\r\nThe VECM(1) process y(t) is generated for t=-100,..,100,\r\n"
            "where y(t) = 0 for t < -100.\r\n"
            "Only the y(t)'s for t = 1,..,100 has been used as data.\r\n");
  EXPECT_EQ(LargeValuesWarning(1.234567e31),
            "The maximum absolute value of the components of y(t) is 1.23457E+031. This may cause an overflow error.");
}

}  // namespace
}  // namespace tav
