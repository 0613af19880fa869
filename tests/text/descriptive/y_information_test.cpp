// The lines of the dependent-variable information and its advice.
#include "text/descriptive/y_information.h"
#include "num/regression/model_terms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tav {
namespace {

TEST(DependentVariable, StatisticsEndInOneColumn) {
  // The mean is 0.75 / 3 = 0.25. Positive numbers keep a blank where a minus sign would stand, and
  // exponents have three digits.
  const auto lines = StatisticsLines(DescribeY(std::vector<double>{-1.5, 2, 0.25}, kSuiteMissingValueCode));
  EXPECT_EQ(lines, (std::vector<std::string>{"  Minimum value: -1.5000000E+000", "  Maximum value:  2.0000000E+000",
                                             "  Sample mean:    2.5000000E-001"}));
}

// Expectations follow from a few properties of the values: two or more whole-number values, zeros
// in a nonnegative variable, or neither. The same data may be welcome in one program and refused
// in another, so the rows repeat data sets with different programs.
TEST(DependentVariable, AdviceDependsOnKindAndProgram) {
  struct Case {
    std::vector<double> values;
    int k;
    YAdvice program;
    std::string line;  // a line the advice holds ("" for no advice at all)
    bool refused;
    bool tobitInfo;
  };
  // The two limits on whole numbers are tested apart: 3e9 alone is beyond 2147483647, while -2e9
  // and 2e9 each lie within it but are 4e9 apart. For Tobit, {0, 1, 2} is refused with tobitInfo
  // set, whereas {0, 1} and {1, 2, 3} are refused without it.
  const std::vector<Case> cases = {
      {{0, 1},
       1,
       YAdvice::General,
       "  A discrete dependent variable model (Probit/Logit) is more suitable!",
       false,
       false},
      {{0, 1}, 1, YAdvice::DiscreteChoice, "  A Probit or Logit model is suitable.", false, false},
      {{0, 1}, 1, YAdvice::Tobit, "The chosen Y variable is discrete and therefore NOT of this type!", true, false},
      {{0, 1, 2}, 1, YAdvice::DiscreteChoice, "  A discrete dependent variable model is suitable.", false, false},
      {{0, 1, 2}, 1, YAdvice::Poisson, "  A Poisson model is suitable.", false, false},
      // Counts beyond the whole numbers the models count in are refused here,
      // not offered as suitable and refused by the model menu.
      {{0, 1, 3e9},
       1,
       YAdvice::DiscreteChoice,
       "  Its values are too large for the models: they must lie",
       true,
       false},
      {{-2e9, 0, 2e9}, 1, YAdvice::DiscreteChoice, "  within +/-2147483647 and at most 2147483647 apart.", true, false},
      {{0, 1, 2}, 1, YAdvice::General, "  A discrete dependent variable model might be more suitable!", false, false},
      {{0, 1, 2}, 1, YAdvice::Tobit, "A Tobit model is not appropriate!", true, true},
      {{1, 2, 3}, 1, YAdvice::Tobit, "The chosen Y variable is discrete and therefore NOT of this type!", true, false},
      {{0, 0.5, 3}, 1, YAdvice::Tobit, "  A Tobit model is therefore suitable", false, false},
      {{0, 0.5, 3}, 1, YAdvice::Poisson, "  A Tobit model may be more suitable!", false, false},
      {{0, 0.5, 3}, 1, YAdvice::DiscreteChoice, "  This variable is nonnegative, with 1 zero values.", true, false},
      {{-1.5, 2.25, 4}, 1, YAdvice::DiscreteChoice, "  A least squares model may be more suitable!", true, false},
      {{-1.5, 2.25, 4}, 1, YAdvice::Tobit, "The chosen Y variable is NOT truncated!", true, false},
      {{-1.5, 2.25, 4}, 1, YAdvice::General, "", false, false},
      // Several dependent variables: no advice, but the discrete-choice refusal stays.
      {{0, 1, 2}, 2, YAdvice::General, "", false, false},
      {{-1.5, 2.25, 4}, 2, YAdvice::DiscreteChoice, "  This variable is continuously distributed!", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.values) + " k=" + std::to_string(c.k) + " program " +
                 std::to_string(static_cast<int>(c.program)));
    const YVerdict v = AdviseY(DescribeY(c.values, kSuiteMissingValueCode), c.k, c.program);
    // An empty expected line means that the advice must be empty, not that a blank line is looked
    // for. The message may call front() because it is evaluated only when the check fails, and
    // then the list has an element.
    if (c.line.empty())
      EXPECT_TRUE(v.lines.empty()) << v.lines.front();
    else
      EXPECT_NE(std::find(v.lines.begin(), v.lines.end(), c.line), v.lines.end()) << ::testing::PrintToString(v.lines);
    EXPECT_EQ(v.refused, c.refused);
    EXPECT_EQ(v.tobitInfo, c.tobitInfo);
    // A refusal must not stand beside a line calling the discrete model suitable, whichever line
    // the row itself looks for.
    if (v.refused) {
      EXPECT_EQ(std::find(v.lines.begin(), v.lines.end(), "  A discrete dependent variable model is suitable."),
                v.lines.end());
    }
  }
}

// A whole-numbered Y with many values (hours worked) is a quantity the
// Tobit program takes, with a note; one with fewer values is a count,
// refused with the count models' advice; other programs keep their advice.
TEST(DependentVariable, WholeNumberedQuantitiesAreTobitVariablesAndCountsAreNot) {
  // A range from 0 holds one value more than it has different values. Thus range(0, 48) has 50
  // observations but 49 different values, and is still refused: the limit applies to different
  // values, not to the sample size.
  const auto range = [](int from, int to) {
    std::vector<double> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    if (from == 0) v.push_back(0);  // zeros repeat, as censored values do
    return v;
  };
  // The search compares complete elements of the list, so this text must be the whole line and not
  // just its beginning.
  const std::string note = "  This variable is integer valued, but with 50 different values";
  const struct {
    std::vector<double> values;
    YAdvice program;
    std::string line;
    // The limit lies between 49 and 50 different values. Fifty are not enough without a zero:
    // range(1, 50) is refused as not truncated, and without tobitInfo. The Poisson row shows that
    // the limit leaves that program's advice alone.
    bool refused, tobitInfo;
  } cases[] = {
      {range(0, 49), YAdvice::Tobit, note, false, false},
      {range(0, 49), YAdvice::Tobit, "  A Tobit model is therefore suitable", false, false},
      {range(0, 48), YAdvice::Tobit, "The chosen Y variable is discrete and therefore NOT of this type!", true, true},
      {range(0, 5), YAdvice::Tobit, "  A discrete dependent variable model might be more suitable!", true, true},
      {range(1, 50), YAdvice::Tobit, "The chosen Y variable is NOT truncated!", true, false},
      {range(0, 49), YAdvice::Poisson, "  A Poisson model is suitable.", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " " + std::to_string(c.values.size()));
    const YVerdict v = AdviseY(DescribeY(c.values, kSuiteMissingValueCode), 1, c.program);
    // Each row looks for one line only, so the same data appear twice to check both the note and
    // the Tobit advice.
    EXPECT_NE(std::find(v.lines.begin(), v.lines.end(), c.line), v.lines.end()) << ::testing::PrintToString(v.lines);
    EXPECT_EQ(v.refused, c.refused);
    EXPECT_EQ(v.tobitInfo, c.tobitInfo);
  }
}

TEST(DependentVariable, ObservationLinesShortForTheValidRangeLongForASubsample) {
  const ObservationDating quarterly{2, 1990, 1, 4};
  // The chosen range 5 to 8 equals the available range, which gives the three-line form.
  // Observation 1 is 1990.1 with four periods a year, so observation 5 falls four periods later,
  // at 1991.1, and observation 8 at 1991.4.
  EXPECT_EQ(ObservationLines(5, 8, 5, 8, 4, quarterly),
            (std::vector<std::string>{"  First observation = 5(=1991.1)", "  Last observation  = 8(=1991.4)",
                                      "  Number of usable observations: 4"}));
  // The same choice inside the available range 1 to 40 is a subsample, so the available range
  // comes first and a heading for the subsample closes the list.
  const auto lines = ObservationLines(5, 8, 1, 40, 4, quarterly);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "  First available observation = 1(=1990.1)");
  EXPECT_EQ(lines[5], "Subsample characteristics:");
  EXPECT_EQ(ObservationLines(1, 3, 1, 3, 3, {0, 1, 1, 4})[0], "  First observation = 1");
  // Annual data show their year; a broken dating shows no labels (its caller
  // has reported it before).
  EXPECT_EQ(ObservationLines(5, 5, 5, 5, 1, {1, 1950, 1, 1})[0], "  First observation = 5(=1954)");
  // Zero periods a year cannot be turned into a year and period, so the plain observation number
  // must appear without a label.
  EXPECT_EQ(ObservationLines(5, 5, 5, 5, 1, {3, 1990, 1, 0})[0], "  First observation = 5");
}

}  // namespace
}  // namespace tav
