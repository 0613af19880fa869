// The kernel regression program's texts: the discrete-or-continuous rule
// at its edges, the number formats of the summaries, and the fit lines
// with a negative R-square and figures that cannot be computed.
#include "text/nonparametric/kernel_regression_text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "num/nonparametric/kernel_regression.h"
#include "text/core/text_lines.h"

namespace tav::test {
namespace {

std::vector<double> Steps(int first, int last) {
  std::vector<double> v(static_cast<size_t>(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST(KernelRegressionText, DiscreteWhenWholeWithinARangeOf100) {
  struct Case {
    std::vector<double> values;
    bool discrete;
  };
  std::vector<double> broken = Steps(0, 10);
  broken[4] = 4.5;
  const std::vector<Case> cases = {{Steps(0, 100), true}, {Steps(0, 101), false}, {broken, false}, {{7}, true}};
  for (const Case& c : cases) EXPECT_EQ(SummariseKernelX("x", c.values, 0).discrete, c.discrete) << c.values.size();
  // The missing code is left out of every figure; a code of 0 is no code.
  const KernelXSummary s = SummariseKernelX("x", {-999, 3, 2.5, -999, 4}, -999);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.minimum, 2.5);
  EXPECT_EQ(s.mean, 9.5 / 3);
  EXPECT_EQ(SummariseKernelX("x", {0, 1, 0}, 0).count, 3);
}

TEST(KernelRegressionText, VariablesSummaryForOneAndTwoX) {
  const KernelXSummary x{"AGE", 3, 3, 2.5, 1.123456789, false};
  EXPECT_EQ(KernelXSummaryText({x}),
            "X = AGE\r\nMinimum: 3.\r\nMaximum: 2.5\r\nMean:    1.1234568\r\n"
            "Number of available observations: 3\r\nDistribution type: continuous\r\n");
  const KernelXSummary single{"K", 1, 4, 4, 4, true};
  EXPECT_EQ(KernelXSummaryText({x, single}),
            "X(1) = AGE\r\nMinimum: 3.\r\nMaximum: 2.5\r\nMean:    1.1234568\r\n"
            "Number of available observations: 3\r\nDistribution type: continuous\r\n\r\n"
            "X(2) = K\r\nMinimum: 4.\r\nMaximum: 4.\r\nMean:    4.\r\nNumber of available observations: 1\r\n\r\n");
}

// Values near 1E+300 or 1E-150 are written with an exponent, not as the
// hundreds of integer digits of the fixed pattern or as its 0, in both
// summaries; below 2^96 the pattern stands. A mean of values near the
// largest double is no overflow.
TEST(KernelRegressionText, SummariesWriteHugeAndTinyValuesWithAnExponent) {
  const struct {
    std::vector<double> values;
    const char* minimum;
    const char* maximum;
    const char* mean;
  } cases[] = {
      {{-1e20, 1e300, 5e300}, "-100000000000000000000.", "5E+300", "2E+300"},
      {{1e-150, 2.5e-150, 3e-150}, "1E-150", "3E-150", "2.16666666666667E-150"},
      {{1.7e308, 1.6e308, 1.5e308}, "1.5E+308", "1.7E+308", "1.6E+308"},
  };
  for (const auto& c : cases) {
    const KernelXSummary x = SummariseKernelX("V", c.values, 0);
    const std::string minimum(c.minimum), maximum(c.maximum);
    EXPECT_EQ(KernelXSummaryText({x}), "X = V\r\nMinimum: " + minimum + "\r\nMaximum: " + maximum +
                                           "\r\nMean:    " + c.mean +
                                           "\r\nNumber of available observations: 3\r\nDistribution type: "
                                           "continuous\r\n");
    const std::string options = KernelOptionsSummaryText("Y", {x});
    EXPECT_EQ(options.substr(0, options.find("The kernel")),
              "Y =Y\r\nX = V\r\nDistribution type of X: continuous\r\nMinimum value = " + minimum +
                  "\r\nMaximum value = " + maximum + "\r\n\r\n");
  }
  // The missing code stays out of the mean of the largest values.
  EXPECT_DOUBLE_EQ(SummariseKernelX("TOP", {1.7e308, -999, 1.5e308}, -999).mean, 1.6e308);
}

// The note says the bias is corrected only where it is: with a continuous X.
TEST(KernelRegressionText, MethodNoteFollowsTheTypesOfX) {
  const auto note = [](const std::vector<KernelXSummary>& xs) {
    std::string text = KernelOptionsSummaryText("W", xs);
    text = text.substr(text.find("The kernel"));
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.replace(at, 2, " ");
    return text;
  };
  const KernelXSummary discrete{"A", 2, 0, 1, 0.5, true}, continuous{"B", 2, 0, 1, 0.5, false};
  const std::string correction = "corrects the bias of the estimate by combining two bandwidths";
  EXPECT_NE(note({continuous}).find(correction), std::string::npos);
  EXPECT_NE(note({discrete, continuous}).find(correction), std::string::npos);
  EXPECT_EQ(note({discrete}).find("bias of the estimate"), std::string::npos);
  EXPECT_NE(note({discrete}).find("uses one bandwidth without a bias correction, since X is discrete"),
            std::string::npos)
      << note({discrete});
  EXPECT_NE(note({discrete, discrete}).find("without a bias correction, since both X are discrete"), std::string::npos);
}

TEST(KernelRegressionText, OptionsSummaryAndBandwidthChoice) {
  const std::string one = KernelOptionsSummaryText("WAGE", {{"AGE", 3, 18, 64.1234567, 40, false}});
  EXPECT_EQ(one.substr(0, one.find("The kernel")),
            "Y =WAGE\r\nX = AGE\r\nDistribution type of X: continuous\r\nMinimum value = 18.\r\n"
            "Maximum value = 64.12346\r\n\r\n");
  // The note on the method ends with the cross-validation's rule in the
  // words kept beside the code that computes it, wrapped as the lines above.
  std::string note = one.substr(one.find("The kernel"));
  for (const std::string& line : SplitResultLines(note)) EXPECT_LE(line.size(), 70U) << line;
  for (size_t at = 0; (at = note.find("\r\n", at)) != std::string::npos;) note.replace(at, 2, " ");
  EXPECT_NE(note.find(std::string("within the sample: ") + kKernelLeaveOneOutRule + ". "), std::string::npos) << note;
  const std::string two = KernelOptionsSummaryText("W", {{"A", 2, 0, 1, 0.5, true}, {"B", 2, 0, 1, 0.5, false}});
  EXPECT_NE(two.find("X(1) = A\r\nDistribution type of X(1): discrete\r\n"), std::string::npos);
  EXPECT_NE(two.find("X(2) = B\r\nDistribution type of X(2): continuous\r\n"), std::string::npos);

  EXPECT_EQ(KernelBandwidthChoiceText(0.5, 0.5), "Constant c of the window width = .5\r\n");
  EXPECT_EQ(KernelBandwidthChoiceText(0.5, 2), "Range of the constant c: [.5,2]\r\n");
  EXPECT_EQ(KernelBandwidthGridTexts(0.5, 2, 4), (std::vector<std::string>{"0.5", "1.", "1.5", "2."}));
  EXPECT_EQ(KernelBandwidthGridTexts(1, 2, 3)[1], "1.5");
  EXPECT_EQ(KernelBandwidthGridTexts(0, 1, 3)[1], "0.5");
  EXPECT_EQ(KernelBandwidthGridTexts(0, 1, 1), std::vector<std::string>{"0."});
}

TEST(KernelRegressionText, FitLines) {
  // MSE* above the variance of Y gives a negative R-square; the OLS line
  // divides by n - k - 1.
  KernelFitFigures fit;
  fit.n = 12;
  fit.k = 1;
  fit.gridPoints = 5;
  fit.bestC = 1.23456;
  fit.bestMse = 4;
  fit.yVariance = 2;
  fit.olsSsr = 10;
  fit.olsTss = 40;
  EXPECT_EQ(KernelFitText(fit),
            "Nonparametric model fit: \r\nStandard error = 2.000000E+00\r\nR-square = -1.0000\r\n"
            "compared with the OLS fit: \r\nStandard error = 1.000000E+00\r\nR-square = 0.7500\r\n"
            "Cross-validated c = 1.2346\r\n");
  fit.gridPoints = 1;
  fit.n = 2;
  fit.yVariance = 0;
  fit.olsTss = 0;
  EXPECT_EQ(KernelFitText(fit),
            "Nonparametric model fit: \r\nStandard error = 2.000000E+00\r\nR-square = NaN\r\n"
            "compared with the OLS fit: \r\nStandard error = NaN\r\nR-square = NaN\r\n");
}

}  // namespace
}  // namespace tav::test
