// The texts of the nonlinear results: wrapping, the note on zero rows, the
// information criteria, the layout of the tables and the parts of the text
// that depend on the options and on the numbers of moments and parameters.
#include "text/nonlinear/nonlinear_results_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

// The text with its line ends turned into blanks, to find a sentence however it was wrapped.
std::string Unwrapped(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

TEST(AppendWrappedText, BreaksAtTheLastBlankThatFits) {
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::string expected;
  };
  const std::string eighty(80, 'x');
  const std::vector<Case> cases = {
      {"short text: trimmed, no line end", "  two words  ", 75, "two words"},
      {"all blank: nothing", "     ", 75, ""},
      {"a word longer than the width is cut", eighty, 75, std::string(75, 'x') + "\r\n" + std::string(5, 'x')},
      // The head is the first 7 characters: its last blank lies before "bbb".
      {"blanks between pieces never begin a line", "aaa bbb    ccc", 7, "aaa\r\nbbb\r\nccc"},
      {"break at the last blank of the head", "aaa bbb ccc ddd", 9, "aaa bbb\r\nccc ddd"},
      {"CR LF counts in the width", "ab\r\ncd ef", 6, "ab\r\ncd\r\nef"},
  };
  for (const Case& c : cases) {
    std::string box = "<";
    AppendWrappedText(box, c.text, c.width);
    EXPECT_EQ(box, "<" + c.expected) << c.what;
  }
}

TEST(ZeroRowNote, NamesParametersOrMoments) {
  Eigen::Matrix3d none{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(ZeroRowNote(none, MatrixRowSubject::Parameters), "");

  Eigen::Matrix3d third{{1, 2, 0}, {2, 1, 0}, {0, 0, 0}};
  EXPECT_EQ(ZeroRowNote(third, MatrixRowSubject::Parameters),
            "\r\n\r\nNote that this matrix has one zero row and column corresponding to\r\n"
            "parameter b(3). This problem indicates that either the parameter\r\n"
            "involved is not identified, or that the code is incorrect. As to the\r\n"
            "latter, check whether the parameter involved is used in the model.\r\n\r\n");

  Eigen::Matrix4d firstAndFourth = Eigen::Matrix4d::Zero();
  firstAndFourth(1, 2) = firstAndFourth(2, 1) = 1;
  const std::string two = Unwrapped(ZeroRowNote(firstAndFourth, MatrixRowSubject::Parameters));
  EXPECT_NE(two.find("has 2 zero rows and columns corresponding to parameters b(1), b(4). "), std::string::npos) << two;
  EXPECT_NE(two.find("the parameters involved are not identified"), std::string::npos) << two;

  // The rows of the moments' outer product are moments, not parameters.
  const std::string moments = Unwrapped(ZeroRowNote(third, MatrixRowSubject::Moments));
  EXPECT_EQ(moments.find("b(3)"), std::string::npos) << moments;
  EXPECT_EQ(moments.find("parameter"), std::string::npos) << moments;
  EXPECT_NE(moments.find("corresponding to moment 3. "), std::string::npos) << moments;
  EXPECT_NE(Unwrapped(SingularMomentProductText(third)).find("moment 3. "), std::string::npos);
}

TEST(InformationCriteria, TheWorkedExample) {
  EXPECT_EQ(InformationCriteriaText(-100, 50, 2, false),
            "Information criteria:      \r\n"
            "     Akaike:               4.080000\r\n"
            "     Hannan-Quinn:         4.109124\r\n"
            "     Schwarz:              4.156481\r\n");
}

TEST(ResultTable, FirstColumnLeftTheOthersRight) {
  const std::vector<std::string> lines =
      LayOutResultTable({{{"Parameters", ""}, {"ML estimate", ""}, {"t-value", "[p-value]"}},
                         {{"b(1)", ""}, {"12.345678", ""}, {"2.500", "[0.01242]"}}});
  EXPECT_EQ(lines, (std::vector<std::string>{"Parameters ML estimate   t-value", "                       [p-value]",
                                             "b(1)         12.345678     2.500", "                       [0.01242]"}));
}

TEST(LikelihoodText, GoldenTextAndOptions) {
  LikelihoodTextInputs in;
  in.b = Eigen::Vector2d(0.12345678, -2.5);
  in.V = Eigen::Matrix2d{{4, 0.5}, {0.5, 0.0001}};
  in.n = 100;
  in.logLikelihood = -100;
  const NonlinearResultText r = WriteMaximumLikelihoodResults(in);
  ASSERT_TRUE(r.ok);
  const std::string expected =
      "\r\n"
      // 75 characters fit "method of", but the head's last blank lies before "of".
      "The log-likelihood function has been maximized using the simplex method\r\n"
      "of Nelder and Mead. The algorithm used here has been adapted from the\r\n"
      "published algorithm:\r\n"
      "R. O'Neill, Algorithm AS 47: Function minimization using a simplex\r\n"
      "procedure. Applied Statistics 20 (1971), Royal Statistical Society, pp.\r\n"
      "338-345.\r\n\r\n"
      "Estimation results:\r\n"
      "Parameters ML estimate   t-value\r\n"
      "                       [p-value]\r\n"
      "b(1)          0.123457     0.617\r\n"
      "                       [0.53705]\r\n"
      "b(2)         -2.500000 -2500.000\r\n"
      "                       [0.00000]\r\n"
      "\r\n"
      "[The two-sided p-values are based on the normal approximation]\r\n"
      "\r\n"
      "Log-Likelihood:         -100.000000\r\n"
      "n:                              100\r\n"
      "\r\n"
      "Information criteria:      \r\n"
      "     Akaike:               2.040000\r\n"
      "     Hannan-Quinn:         2.061087\r\n"
      "     Schwarz:              2.092103\r\n"
      "\r\n";
  EXPECT_EQ(r.text, expected);
  EXPECT_EQ(r.labels,
            (std::vector<std::string>{"b(1)          0.123457     0.617", "b(2)         -2.500000 -2500.000"}));
  EXPECT_EQ(r.modelLines.size(), 6u);

  in.floatingPoint = true;
  in.showVariance = true;
  const NonlinearResultText f = WriteMaximumLikelihoodResults(in);
  EXPECT_EQ(f.labels[0], "b(1)        1.2345678E-01     0.617");
  EXPECT_NE(f.text.find("Log-Likelihood:   -1.000000000E+002\r\n"), std::string::npos) << f.text;
  EXPECT_NE(Unwrapped(f.text).find("ML parameter estimators b(1),b(2), minus"), std::string::npos) << f.text;
}

TEST(ResultTexts, EstimatorListByNumberOfParameters) {
  for (const auto& [k, list] : std::vector<std::pair<int, std::string>>{
           {1, "b(1),...,b(1), minus"}, {2, "b(1),b(2), minus"}, {3, "b(1),...,b(3), minus"}}) {
    GmmTextInputs in;
    in.b = Eigen::VectorXd::Constant(k, 1.0);
    in.V = Eigen::MatrixXd::Identity(k, k);
    in.n = 50;
    in.moments = k;
    in.showVariance = true;
    const std::string text = Unwrapped(WriteGmmResults(in).text);
    EXPECT_NE(text.find(list), std::string::npos) << k << ": " << text;
  }
}

TEST(GmmText, OveridentificationTestOnlyWithMoreMomentsThanParameters) {
  GmmTextInputs in;
  in.b = Eigen::Vector2d(1, 2);
  in.V = Eigen::Matrix2d::Identity();
  in.n = 50;
  in.objective = 0.08;
  in.moments = 2;
  EXPECT_EQ(WriteGmmResults(in).text.find("Chi-square"), std::string::npos);
  in.moments = 3;
  const std::string text = WriteGmmResults(in).text;
  EXPECT_NE(text.find("Chi-square(1) distributed:\r\nTest statistic = 4.000000\r\np-value = 0.04550\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("GMM objective function:         0.080000\r\nn:                                    50\r\n"),
            std::string::npos)
      << text;
  in.floatingPoint = true;
  in.objective = 0.00123456789;
  EXPECT_NE(WriteGmmResults(in).text.find("GMM objective function:  1.234567890E-003\r\n"), std::string::npos);
}

TEST(ResultTexts, ANonPositiveVarianceStopsAtItsParameter) {
  GmmTextInputs g;
  g.b = Eigen::Vector3d(1, 2, 3);
  g.V = Eigen::Vector3d(1, 0, -1).asDiagonal();
  g.n = 10;
  g.moments = 3;
  const NonlinearResultText r = WriteGmmResults(g);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failure.find("Variance of sqr(n)b(2): 0\r\n"), std::string::npos) << r.failure;
  EXPECT_NE(r.failure.find("at position 2!"), std::string::npos);

  LeastSquaresTextInputs l;
  l.b = Eigen::Vector2d(1, 2);
  l.V = Eigen::Matrix2d::Identity();
  l.H = Eigen::Vector2d(1, -4).asDiagonal();
  l.A = Eigen::Matrix2d::Identity();
  l.n = 10;
  const NonlinearResultText h = WriteNonlinearLeastSquaresResults(l);
  EXPECT_FALSE(h.ok);
  EXPECT_NE(h.failure.find("H.C. Variance of sqr(n)b(2):-4\r\nHC Variance matrix:\r\n"), std::string::npos)
      << h.failure;
}

TEST(LeastSquaresText, SummaryLinesAndTheParagraphByDataType) {
  LeastSquaresTextInputs l;
  l.b = Eigen::Vector2d(1, 2);
  l.V = Eigen::Matrix2d::Identity();
  l.H = Eigen::Matrix2d::Identity();
  l.A = Eigen::Matrix2d::Identity();
  l.n = 10;
  l.rss = 2;
  l.tss = 8;
  l.s2 = 0.25;
  l.showVariance = true;
  const std::string cross = WriteNonlinearLeastSquaresResults(l).text;
  EXPECT_NE(cross.find("Parameters Estimate   t-value H.C. t-value(*)\r\n"), std::string::npos) << cross;
  EXPECT_NE(cross.find("RSS:" + std::string(18, ' ') + "2.000000\r\ns.e." + std::string(18, ' ') + "0.500000\r\n" +
                       "R-square:" + std::string(15, ' ') + "0.7500\r\nn:" + std::string(26, ' ') + "10\r\n"),
            std::string::npos)
      << cross;
  EXPECT_EQ(cross.find("lagged"), std::string::npos);
  EXPECT_NE(cross.find("(U is heteroskedastic).\r\n"), std::string::npos);
  l.timeSeries = true;
  EXPECT_NE(WriteNonlinearLeastSquaresResults(l).text.find("lagged"), std::string::npos);
}

}  // namespace
}  // namespace tav
