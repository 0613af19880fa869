// The session texts of the discrete models: the menu and description lines
// with their shift prefix, the results tables and their hand-over labels,
// the test texts and the names of the series handed over.
#include "text/discrete/discrete_text.h"

#include "tests/text/printer_inputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav {
namespace {

using Lines = std::vector<std::string>;

// Compares the texts built for the discrete models with literal expected strings, so a changed
// word, space or digit in a compared line fails. Each builder is called directly with small
// hand-made inputs, and no model is estimated here. Some results are compared whole; others are
// picked by index, so a line inserted earlier in such a text breaks the checks after it. Only the
// results table starts from a shared fixture, which its test then alters step by step.
TEST(DiscreteText, MenuLinesForBinaryAndCountData) {
  // The percentages come from the two counts: 3 of 8 observations is 37.50%, and the other 5 give
  // 62.50%.
  const BinaryMenuLines binary = BinaryMenuText(0, 1, 3.0, 8.0, 1);
  EXPECT_EQ(binary.kept,
            (Lines{"Frequency of y = 1:37.50%", "Frequency of y = 0:62.50%", "Model: P(Y=1|x) = F(b(1)x(1))"}));
  // The prefix subtracts the first argument, the smallest Y: 1 gives Y-1 and -1 gives Y+1, while 0
  // leaves a plain Y. Two regressors are written out in full; four are shortened to the first and
  // last term with dots between.
  EXPECT_EQ(BinaryMenuText(1, 2, 3, 10, 2).kept[2], "Model: P(Y-1=1|x) = F(b(1)x(1)+b(2)x(2))");
  EXPECT_EQ(BinaryMenuText(-1, 0, 3, 10, 4).kept[2], "Model: P(Y+1=1|x) = F(b(1)x(1)+..+b(4)x(4))");

  // The arguments are the smallest Y, the range m and the number of regressors k. Here Y starts at
  // -2, so the formulas are written for Y+2, which counts from 0 up to m = 5.
  const Lines count = CountMenuText(-2, 5, 3);
  EXPECT_EQ(count[1], "In options 1-4,  b'x = b(1)x(1)+...+b(k).x(k), with k = 3");
  EXPECT_EQ(count[5], "P(Y+2=j|x) = F(j|exp(b'x)), j=0,1,2,..,, where F(j|u) = (u^j)/j!)exp(-u).");
  EXPECT_EQ(count[15], "P(Y+2=0|x) = F(-b'x)");
  EXPECT_EQ(count[16], "P(Y+2=1|x) = F(-b'x+exp(b(k+1)))- F(-b'x)");
  EXPECT_EQ(count[19], std::string(16, ' ') + "- F(-b'x+exp(b(k+1))+..+exp(b(k+j-1)))");
  EXPECT_EQ(count[21], "    P(Y+2=m|x) = 1 - F(-b'x+exp(b(k+1))+..+exp(b(k+m-1)))");
  EXPECT_EQ(count[26], "    P(Y+2=j|x) = exp(b(j)'x)P(Y=0|x), j=1,..,m, where m = 5");
  // Spacing is part of the expected text. Without a shift this continuation line has 17 leading
  // spaces and a trailing one, where the shifted form above has 16 and none.
  EXPECT_EQ(CountMenuText(0, 5, 3)[19], std::string(17, ' ') + "- F(-b'x+exp(b(k+1))+..+exp(b(k+j-1))) ");
  // A range of 21 is the first beyond the limit of 20: the option numbers shrink from 1-4 to 1-2,
  // and a notice takes the place of the models left out.
  const Lines wide = CountMenuText(0, 21, 2);
  EXPECT_EQ(wide[1], "In options 1-2,  b'x = b(1)x(1)+...+b(k).x(k), with k = 2");
  EXPECT_EQ(wide[10], "The following options are not available because Max(Y)-Min(Y) > 20,");
  // Both sides of the limit are pinned: a range of 20 still offers five models and 21 only two. A
  // range of 0, where Y takes a single value, offers none.
  EXPECT_EQ(OfferedModels(20).size(), 5u);
  EXPECT_EQ(OfferedModels(21), (Lines{"Poisson", "Negative Binomial Logit"}));
  EXPECT_TRUE(OfferedModels(0).empty());
}

TEST(DiscreteText, ModelDescriptions) {
  const Lines kept = {"summary"};
  // With k = 3 regressors the thresholds are numbered on from b(4), and the builder works out the
  // sums k+j and k+j-1 as 3+j and 2+j. For j = 2 the upper bound uses b(4) and b(5) and the lower
  // one b(4) alone. The last category ends at b(2+m), which is b(6) for m = 4, so there are m-1 =
  // 3 thresholds.
  EXPECT_EQ(
      ModelDescriptionLines(DiscreteModel::OrderedLogit, 0, 4, 3, 1, kept),
      (Lines{"Ordered Logit model:", "summary", "Model:", "P(Y=0|x) = F(-b'x)",
             "P(Y=1|x) = F(-b'x+exp(b(4)))- F(-b'x) ", "For j=2,..,m-1,", "P(Y=j|x) = F(-b'x+exp(b(4))+..+exp(b(3+j)))",
             "          - F(-b'x+exp(b(4))+..+exp(b(2+j))) ", "and", "P(Y=m|x) = 1 - F(-b'x+exp(b(4))+..+exp(b(2+m))) ",
             "where m =4, b'x = b(1)x(1)+b(2)x(2)+b(3)x(3), and", "F(u) = 1/[1+EXP(-u)]."}));
  EXPECT_EQ(ModelDescriptionLines(DiscreteModel::Poisson, 2, 3, 2, 1, {})[2],
            "P(Y-2=j|x) = F(j|b'x), where F(j|u) = Probability j of the Poisson");
  // The k printed for the binomial is the range 5 passed as third argument, not the number of
  // regressors, which is 1 here.
  EXPECT_EQ(ModelDescriptionLines(DiscreteModel::BinomialLogit, 0, 5, 1, 1, {})[3],
            "distribution, with k = 5, b'x =b(1)x(1), ");
  // The m of the negative binomial comes from the fifth argument, 3, and not from the range 5. The
  // two differ here so that a mix-up would show.
  EXPECT_EQ(ModelDescriptionLines(DiscreteModel::NegativeBinomialLogit, 0, 5, 1, 3, {})[3],
            "Negative Binomial (m,p(u)) distribution, with m = 3, and ");
  // With k = 2 the first threshold is b(3) and the last b(1+m). The shifted line has no trailing
  // space, unlike the unshifted one above.
  EXPECT_EQ(ModelDescriptionLines(DiscreteModel::OrderedLogit, -1, 3, 2, 1, {})[8],
            "P(Y+1=m|x) = 1 - F(-b'x+exp(b(3))+..+exp(b(1+m)))");
  EXPECT_EQ(ModelDescriptionLines(DiscreteModel::Logit, 0, 1, 1, 1, kept),
            (Lines{"Logit model:", "summary", "Chosen option: F(u) = 1/[1+EXP(-u)] (Logit model)"}));
  EXPECT_EQ(IndexText(4), "b(1)x(1)+..+b(4)x(4)");
}

TEST(DiscreteText, IterationEndAndRefusalLines) {
  // Small changes are rounded to four decimals, so 3.2e-7 is shown as 0.0000 and does not switch
  // to exponent notation.
  EXPECT_EQ(IterationEndLines(true, 5, 3.2e-7, 0.0000012),
            (Lines{"Newton iteration successfully completed after 5 iterations",
                   "Last absolute parameter change = 0.0000", "Last percentage change of the likelihood = 0.0000"}));
  // An aborted iteration puts a warning block in front, which moves the parameter change to index
  // 5 and leaves the likelihood change as the last line.
  const Lines limit = IterationEndLines(false, 1, 0.5, 12.25);
  EXPECT_EQ(limit[0], "WARNING:");
  EXPECT_EQ(limit[1], " Newton iteration aborted after 1 iterations");
  EXPECT_EQ(limit[5], "Last absolute parameter change = 0.5000");
  // A first step far from the maximum multiplies the likelihood by e^85:
  // its percentage is no 37-digit number.
  EXPECT_EQ(IterationEndLines(false, 1, 2.5e7, 100 * std::expm1(85.0)).back(),
            "Last percentage change of the likelihood = 8.2230E+38");
  // The parameter change follows the same rule as the likelihood: 0.5 is written with fixed
  // decimals, 2.5e7 with an exponent.
  EXPECT_EQ(IterationEndLines(false, 1, 2.5e7, 1.0)[5], "Last absolute parameter change = 2.5000E+07");
  EXPECT_EQ(EmptyCategoryLines({2}, 0),
            (Lines{"No observation has Y = 2: that category of the ordered logit model is empty,",
                   "and the thresholds around it have no estimate.",
                   "Recode Y so that its values run over the categories present (merge the empty",
                   "one with a neighbour) and estimate the model again."}));
  // Regressors are given as positions from 0 and printed from 1, so {0, 2} becomes X(1) and X(3).
  // Each category gets a line of its own.
  EXPECT_EQ(ConstantRegressorLines({{2, {0, 2}}, {3, {1}}}, 0),
            (Lines{"X(1) and X(3) are constant for Y = 2", "X(2) are constant for Y = 3"}));
  // The category is counted from the smallest Y, here -1, so category 1 is printed as Y = 1 + (-1)
  // = 0.
  EXPECT_EQ(ConstantRegressorLines({{1, {0, 1}}}, -1)[0], "X(1) and X(2) are constant for Y = 0");
}

// The separation lines for a threshold of the ordered logit that moves off
// with a dummy: no observation is predicted perfectly, both parameters are
// named, and no estimate is given for the rest.
TEST(DiscreteText, SeparationAtAThresholdWithoutAnObservationPredicted) {
  DiscreteSeparation s;
  s.found = true;
  // Positions count from 0 over all parameters. Position 2 is the regressor D, printed as b(3)
  // with its name; position 5 lies beyond the four regressors, so it is the second threshold and
  // is printed as b(6) without a name.
  s.infinite = {2, 5};
  s.signs = {1, 1};
  s.predictors = {2};
  s.predicted.assign(300, false);
  EXPECT_EQ(SeparationLines(DiscreteModel::OrderedLogit, s, {"x1", "x2", "D", "1"}, 300, 4),
            (Lines{"WARNING:", " Separation: the maximum likelihood estimates do not all exist.",
                   "D separates the categories of Y at a threshold.",
                   "No finite estimate exists for b(3) (D) and b(6): they are infinite.",
                   "The observations on either side carry no further information on it.",
                   "The maximum of the other parameters is not computed: no estimates are given."}));
}

// Complete separation by x alone: only x runs off; x2 and the constant are
// undetermined, not infinite. The multinomial logit names its blocks, and
// a refusal that names the separation leaves out the line on estimates.
TEST(DiscreteText, SeparationNamesTheInfiniteApartFromTheUndetermined) {
  DiscreteSeparation s;
  s.found = true;
  s.infinite = {0, 1, 2};
  // The sign tells the two kinds apart: a nonzero one marks a parameter that runs off to infinity,
  // a zero one a parameter the data left over do not determine. All three parameters are listed,
  // hence the closing line that none has a finite estimate.
  s.signs = {1, 0, 0};
  s.predictors = {0};
  s.predicted.assign(60, true);
  s.predictedCount = 60;
  EXPECT_EQ(SeparationLines(DiscreteModel::Logit, s, {"x", "x2", "1"}, 60, 3),
            (Lines{"WARNING:", " Separation: the maximum likelihood estimates do not all exist.",
                   "x predicts Y perfectly for all 60 observations.",
                   "No finite estimate exists for b(1) (x): it is infinite.",
                   "b(2) (x2) and b(3) (1) have no finite estimate: the observations left do not", "determine them.",
                   "The observations predicted perfectly carry no further information.",
                   "No parameter has a finite maximum likelihood estimate: no estimates are given."}));
  // In the multinomial logit a position splits into block and regressor by the k = 4 regressors of
  // a block: 2 gives b(1,3), and 6 = 4 + 2 gives b(2,3). Both signs are negative, and the text
  // still calls the parameters infinite, as it does for positive ones.
  s.infinite = {2, 6};
  s.signs = {-1, -1};
  s.predictors = {2};
  // The sentence takes its number from this count: predicted still holds the 60 true values set
  // above, yet the text says 10 of the 300.
  s.predictedCount = 10;
  EXPECT_EQ(SeparationLines(DiscreteModel::MultinomialLogit, s, {"x1", "x2", "D", "1"}, 300, 4, {.estimated = false}),
            (Lines{"WARNING:", " Separation: the maximum likelihood estimates do not all exist.",
                   "D predicts Y perfectly for 10 of the 300 observations.",
                   "No finite estimate exists for b(1,3) (D) and b(2,3) (D): they are infinite.",
                   "The observations predicted perfectly carry no further information."}));
}

TEST(DiscreteText, ResultsTableAndHandOverLabels) {
  // In the fixture each standard error is 0.2, so the t-values are 0.5/0.2 = 2.50 and
  // -12.345678/0.2 = -61.73. A name of 28 characters just fills its column; a longer one is cut to
  // 26 characters and two dots.
  DiscreteResultsInputs in = test::PoissonResults();
  const DiscreteResultsText out = WriteDiscreteResults(in);
  ASSERT_EQ(out.failedParameter, -1);
  const Lines expected = {"",
                          "Maximum likelihood estimation results:",
                          "Par.  ML estimate     s.e. t-value [p-value] Variable                     ",
                          "b(1)     0.500000 0.200000    2.50 [0.01242] x                            ",
                          "b(2)     0.000000 0.200000    0.00 [1.00000] abcdefghijklmnopqrstuvwxyz12 ",
                          "b(3)   -12.345678 0.200000  -61.73 [0.00000] abcdefghijklmnopqrstuvwxyz.. ",
                          "[The two-sided p-values are based on the normal approximation]",
                          "",
                          "Log likelihood (*):  -1.23456000000E+002",
                          "Sample size (n):                     100",
                          "(*) Only the part that depends on the parameters"};
  EXPECT_EQ(out.lines, expected);
  // The labels handed over for the Wald test are the three parameter rows of the table, character
  // for character.
  EXPECT_EQ(out.waldLabels, Lines(expected.begin() + 3, expected.begin() + 6));
  EXPECT_EQ(out.criteriaText.substr(0, 29), "Information criteria:      \r\n");
  EXPECT_EQ(out.criteriaText.substr(out.criteriaText.size() - 4), "\r\n\r\n");

  // A variance of zero gives a zero standard error, so no t-value exists for the second parameter.
  // The table stops there with an error line, failedParameter holds the position counted from 0,
  // and no labels are handed over, not even for the first parameter.
  in.V(1, 1) = 0;
  const DiscreteResultsText failed = WriteDiscreteResults(in);
  EXPECT_EQ(failed.failedParameter, 1);
  EXPECT_EQ(failed.lines.back(), " Error while calculating t-value");
  EXPECT_TRUE(failed.waldLabels.empty());

  // Puts back the variance 0.2 squared, so that what changes next is due to converged alone. The
  // header then stands at index 3 instead of 2 and loses the columns for standard errors, t-values
  // and p-values.
  in.V(1, 1) = 0.04;
  in.converged = false;
  const DiscreteResultsText last = WriteDiscreteResults(in);
  EXPECT_EQ(last.lines[3], "Par.  Last estimate Variable                     ");
  EXPECT_EQ(last.lines[6], "b(3)     -12.345678 abcdefghijklmnopqrstuvwxyz.. ");
  in.converged = true;

  in.model = DiscreteModel::MultinomialLogit;
  in.k = 1;
  in.regressorNames = {"c"};
  in.V = Eigen::Matrix3d::Identity() * 4.0;
  in.converged = false;
  const DiscreteResultsText m = WriteDiscreteResults(in);
  EXPECT_EQ(m.lines[2],
            "WARNING: the Newton iteration did not converge; these are the estimates of its last iteration.");
  // Short of the maximum the estimates stand without inference.
  EXPECT_EQ(m.lines[3], "Variable Par.    Last estimate");
  EXPECT_EQ(m.lines[4], "x(1)=c   b(1,1)       0.500000");
  EXPECT_EQ(m.lines[7],
            "[No standard errors, t-values or p-values: they hold at the maximum only, which was not reached]");
  EXPECT_EQ(m.lines[8], "");
  // This log likelihood has no (*) mark, unlike the Poisson one, whose footnote says that only
  // part of it is shown.
  EXPECT_EQ(m.lines[9], "Log likelihood:      -1.23456000000E+002");
}

TEST(DiscreteText, TestTexts) {
  HausmanResult h;
  h.failure = HausmanFailure::None;
  h.statistic = 0.5;
  h.degreesOfFreedom = 3;
  const Lines lines = HausmanLines(h);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Test statistic = .50");
  EXPECT_EQ(lines[2], "Asymptotic null distribution: Chi-square(3)");
  // The statistic set above stays in the struct, but once a failure is set the text gives only the
  // reason.
  h.failure = HausmanFailure::IterationLimit;
  EXPECT_EQ(HausmanLines(h), (Lines{"The Hausman test could not be conducted due to the following problem:",
                                    "Maximum number of iterations exceeded."}));
  OverdispersionResult o;
  o.status = NumericStatus::Success;
  o.alpha = 0;
  o.t = 1.23456;
  const std::string text = OverdispersionText(o);
  EXPECT_NE(text.find("\r\nResult: alpha = 0.000000 (t-value = 1.2346)\r\n"), std::string::npos);
  // Walks through the text from one line end to the next, skipping the two characters of each, and
  // holds every line so ended to 72 characters. Text after the last line end is not measured.
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 72u);
}

TEST(DiscreteText, NamesOfTheSeriesHandedOver) {
  // The last argument is the smallest Y, subtracted in the name: 0 adds nothing, 1 gives "y - 1"
  // and -2 gives "y + 2".
  EXPECT_EQ(ResidualSeriesName(DiscreteModel::Logit, "y", 0), "Logit residuals of y");
  EXPECT_EQ(ResidualSeriesName(DiscreteModel::Logit, "y", 1), "Logit residuals of y - 1");
  EXPECT_EQ(ResidualSeriesName(DiscreteModel::Logit, "y", -2), "Logit residuals of y + 2");
  // One column for each value from the smallest, -1, over a range of 2, which makes three names.
  // The Poisson call below gets a single column, for the actual value, whatever its range of 5.
  EXPECT_EQ(ProbabilityColumnNames(DiscreteModel::OrderedLogit, "y", -1, 2, true),
            (Lines{"P[y=-1]  (Ordered Logit: In-sample)", "P[y=0]  (Ordered Logit: In-sample)",
                   "P[y=1]  (Ordered Logit: In-sample)"}));
  EXPECT_EQ(ProbabilityColumnNames(DiscreteModel::Poisson, "y", 0, 5, false),
            (Lines{"P[y = actual value] (Poisson: Out-of-sample)"}));
  // The name has 25 characters and is cut to 20: its first 18 and two dots.
  EXPECT_EQ(ProbabilityColumnNames(DiscreteModel::Logit, "a name of twenty-five ch.", 0, 1, true)[0],
            "P[a name of twenty-f..=0]  (Logit: In-sample)");
}

TEST(DiscreteText, MultinomialHelp) {
  const Lines help = MultinomialHelpLines();
  // An assertion, not an expectation, because the lines below index up to 141 and a shorter text
  // would be read out of bounds.
  ASSERT_EQ(help.size(), 142u);
  EXPECT_EQ(help[78], " x(1)=education level (1-7)     b(1,1) =    0.6617117   (5.46)");
  EXPECT_EQ(help[79], "                                           [p-value = 0.00000]");
  EXPECT_EQ(help[78].size(), 62u);
  EXPECT_EQ(help[126], " x(5)=1                         b(5,5) =  -12.0151756 (-11.05)");
  EXPECT_EQ(help[141], " Sample size (n):                    2000");
}

}  // namespace
}  // namespace tav
