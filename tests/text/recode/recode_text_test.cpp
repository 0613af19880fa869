// The words of RECODE's transformations: titles and names with the
// constant and the order as the suite writes numbers, and the message that
// lists the variables that failed.
#include "text/recode/recode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tav {
namespace {

using C = RecodeCode;

RecodeChoice Ch(RecodeCode code, double a = 0, int m = 0, std::string formula = {}) {
  return {code, a, m, std::move(formula)};
}

TEST(RecodeText, TitlesNamesAndSelectionTitles) {
  struct Case {
    RecodeChoice choice;
    const char* title;
    const char* name;
    const char* selection;
  };
  const Case cases[] = {
      {Ch(C::Log), " LOG transformation", "LN[GDP]", "x -> ln(x). Select variables to be transformed."},
      {Ch(C::Max, 0.5), " Transformation: x -> Max(x,.5)", "MAX[GDP,.5]",
       "x -> MAX(x,.5). Select variables to be transformed."},
      {Ch(C::Equal, -2), " Transformation: x -> I(x=-2)", "I[GDP=-2]",
       "x -> I(x=-2). Select variable to be transformed."},
      {Ch(C::OneIfBelow, 3), " Transformation: x -> 1 if x<3, x -> missing value if not",
       "1 if GDP<3, missing value if not",
       "x -> 1 if x < 3, x -> missing value if not. Select variable to be transformed."},
      {Ch(C::Custom, 0, 0, "Exp(X)"), " Transformation: x -> exp(x)", "Exp(X), x = GDP",
       "x -> Exp(X). Select variables to be transformed."},
      {Ch(C::Lag, 0, 4), " Transformation: LAG4[x(t)] = x(t-4)", "LAG4[GDP]",
       "x(t) -> x(t-4). Select variables to be transformed."},
      {Ch(C::PercentChange, 0, 1), " Transformation: %DIF1[x(t)] = 100[x(t) - x(t-1)]/x(t-1)", "%DIF1[GDP]",
       "x(t) -> 100(x(t)-x(t-1))/x(t-1). Select variables to be transformed."},
      {Ch(C::MovingAverage, 0, 3), " Transformation: MA3[x(t)] = [x(t) +...+ x(t-2)]/3", "MA3[GDP]",
       "x(t) -> (x(t)+...+x(t-2))/3. Select variables to be transformed."},
      {Ch(C::PartialSum), " Transformation: CUM[x(t)] = x(t) + x(t-1) +...+x(1)", "CUM[GDP]",
       "x(t) -> x(t)+...+x(1). Select variables to be transformed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(TransformationTitle(c.choice), c.title);
    EXPECT_EQ(ProposedName(c.choice, "GDP"), c.name);
    EXPECT_EQ(SelectionTitleOf(c.choice), c.selection);
  }
  EXPECT_EQ(TrendName(" 1974.1"), "Time trend t (1974.1->t=1)");
}

TEST(RecodeText, FailureMessages) {
  const std::vector<std::string> one = {"LN[GDP]"};
  EXPECT_EQ(
      FailureMessage(Ch(C::Log), 1, one, 10),
      "The following LOG transformation is not feasible (log of non-positive variable)!\r\nLN[GDP]\r\nTry again!");
  // The wording follows the number chosen, not the number that failed.
  EXPECT_EQ(FailureMessage(Ch(C::Log), 3, one, 10),
            "The following LOG transformations were not feasible (log of non-positive variable)!\r\nLN[GDP]\r\nTry "
            "again!");
  EXPECT_EQ(FailureTitle(1), "Abort transformation!");
  EXPECT_EQ(FailureTitle(3), "Abort all transformations!");
  EXPECT_EQ(FailureMessage(Ch(C::Min, 1), 1, {"MIN[x,1]"}, 10),
            "The following transformation is not effective, or just too effective!\r\nMIN[x,1]\r\nTry again!");
  EXPECT_EQ(FailureMessage(Ch(C::Lag, 0, 5), 1, {"LAG5[x]"}, 5),
            "The following transformation(s) did not work!\r\nLAG5[x]\r\nTry again!");
  // An order beyond the observations is said as such, not as an overflow.
  EXPECT_EQ(FailureMessage(Ch(C::MovingAverage, 0, 6), 2, {"MA6[x]"}, 5),
            "The following transformations were not feasible: a moving average of order 6 needs at least 6 "
            "observations, and the data set has 5!\r\nMA6[x]\r\nTry again!");
  EXPECT_EQ(FailureMessage(Ch(C::MovingAverage, 0, 2), 1, {"MA2[x]"}, 5),
            "The following transformation is not feasible, due to overflow!\r\nMA2[x]\r\nTry again!");
  // Windows that each hold a missing value leave no average: that is the
  // cause, not an overflow; likewise a variable with no value at all.
  EXPECT_EQ(FailureMessage(Ch(C::MovingAverage, 0, 2), 1, {"MA2[x]"}, 5, RecodeFailure::AllMissing),
            "The following transformation is not feasible: every window of 2 consecutive observations holds a "
            "missing value!\r\nMA2[x]\r\nTry again!");
  EXPECT_EQ(FailureMessage(Ch(C::MovingAverage, 0, 6), 1, {"MA6[x]"}, 5, RecodeFailure::AllMissing).substr(0, 86),
            "The following transformation is not feasible: a moving average of order 6 needs at lea");
  EXPECT_EQ(FailureMessage(Ch(C::Exp), 2, {"EXP[x]"}, 5, RecodeFailure::AllMissing),
            "The following transformations were not feasible: no observation has a value!\r\nEXP[x]\r\nTry again!");
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("v" + std::to_string(i));
  const std::string many = FailureMessage(Ch(C::Exp), 12, twelve, 10);
  EXPECT_NE(many.find("v10\r\nplus 2 more!\r\nTry again!"), std::string::npos) << many;
  EXPECT_EQ(many.find("v11"), std::string::npos);
}

}  // namespace
}  // namespace tav
