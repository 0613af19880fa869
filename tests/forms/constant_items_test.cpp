// The buttons of the constant terms form on its list, without the form:
// which items they add and remove, the collinearity rule, the caption of the
// list, and what Continue takes from it.
#include "forms/constant_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

using Items = std::vector<std::string>;

ConstantItems Quarterly(Items items) {
  ConstantItems list;
  list.items = std::move(items);
  list.trendItem = "t (1990.2 = 1)";
  list.periodsPerYear = 4;
  return list;
}

enum class Button { Intercept, Trend, Seasonal };

bool Press(ConstantItems& list, Button b) {
  switch (b) {
    case Button::Intercept:
      return ToggleIntercept(list);
    case Button::Trend:
      return ToggleTimeTrend(list);
    case Button::Seasonal:
      return ToggleSeasonalDummies(list);
  }
  return false;
}

TEST(ConstantItems, ButtonsAddAndRemoveItems) {
  const Items q1 = {"Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3"};
  const Items all4 = {"Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3", "Seasonal dummy 4"};
  struct Case {
    const char* what;
    ConstantItems start;
    std::vector<Button> presses;
    Items items;  // after the variable term X
    std::string interceptCaption, trendCaption, seasonalCaption;
    bool seasonalFlag;  // what the last press reports
  };
  auto with = [](Items tail) {
    Items all = {"X"};
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  ConstantItems interceptOn = Quarterly(with({"1"}));
  interceptOn.interceptCaption = kRemoveIntercept;
  ConstantItems fullSet = Quarterly(with(all4));
  fullSet.seasonalCaption = kRemoveSeasonal;
  ConstantItems oneShort = Quarterly(with(Items{"1"}));
  oneShort.items.insert(oneShort.items.end(), q1.begin(), q1.end());
  oneShort.interceptCaption = kRemoveIntercept;
  oneShort.seasonalCaption = kRemoveSeasonal;
  ConstantItems semiAnnual = Quarterly(with({"1", "Seasonal dummy 1"}));
  semiAnnual.periodsPerYear = 2;
  semiAnnual.interceptCaption = kRemoveIntercept;
  semiAnnual.seasonalCaption = kRemoveSeasonal;
  ConstantItems stale = Quarterly(with(Items{"1"}));  // a full set beside the intercept, caption not yet changed
  stale.items.insert(stale.items.end(), all4.begin(), all4.end());
  stale.interceptCaption = kRemoveIntercept;
  ConstantItems annual = Quarterly(with(all4));
  annual.seasonalEnabled = false;

  const std::vector<Case> cases = {
      {"dummies beside the intercept: one fewer than the quarters",
       interceptOn,
       {Button::Seasonal},
       with({"1", "Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3"}),
       kRemoveIntercept,
       kAddTrend,
       kRemoveSeasonal,
       true},
      {"dummies alone: all four",
       Quarterly(with({})),
       {Button::Seasonal},
       with(all4),
       kAddIntercept,
       kAddTrend,
       kRemoveSeasonal,
       true},
      {"the intercept added to a full set drops the last dummy",
       fullSet,
       {Button::Intercept},
       with({"Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3", "1"}),
       kRemoveIntercept,
       kAddTrend,
       kRemoveSeasonal,
       true},
      {"... and removed again brings it back",
       fullSet,
       {Button::Intercept, Button::Intercept},
       with(all4),
       kAddIntercept,
       kAddTrend,
       kRemoveSeasonal,
       true},
      {"removing the intercept from one short adds the last dummy",
       oneShort,
       {Button::Intercept},
       with(all4),
       kAddIntercept,
       kAddTrend,
       kRemoveSeasonal,
       true},
      {"the rule needs more than one dummy",
       semiAnnual,
       {Button::Intercept},
       with({"Seasonal dummy 1"}),
       kAddIntercept,
       kAddTrend,
       kRemoveSeasonal,
       false},
      {"nor does it act with the button disabled",
       annual,
       {Button::Intercept},
       with({"Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3", "Seasonal dummy 4", "1"}),
       kRemoveIntercept,
       kAddTrend,
       kAddSeasonal,
       true},
      {"dummies present already beside the intercept: the full set loses one",
       stale,
       {Button::Seasonal},
       with({"1", "Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3"}),
       kRemoveIntercept,
       kAddTrend,
       kRemoveSeasonal,
       true},
      {"removing the dummies removes all",
       oneShort,
       {Button::Seasonal},
       with({"1"}),
       kRemoveIntercept,
       kAddTrend,
       kAddSeasonal,
       false},
      {"the trend comes and goes",
       Quarterly(with({})),
       {Button::Trend, Button::Trend},
       with({}),
       kAddIntercept,
       kAddTrend,
       kAddSeasonal,
       false},
      {"the trend item",
       Quarterly(with({})),
       {Button::Trend},
       with({"t (1990.2 = 1)"}),
       kAddIntercept,
       kRemoveTrend,
       kAddSeasonal,
       false},
      {"the trend beside dummies",
       oneShort,
       {Button::Trend},
       with({"1", "Seasonal dummy 1", "Seasonal dummy 2", "Seasonal dummy 3", "t (1990.2 = 1)"}),
       kRemoveIntercept,
       kRemoveTrend,
       kRemoveSeasonal,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConstantItems list = c.start;
    bool flag = false;
    for (Button b : c.presses) flag = Press(list, b);
    EXPECT_EQ(list.items, c.items);
    EXPECT_EQ(list.interceptCaption, c.interceptCaption);
    EXPECT_EQ(list.trendCaption, c.trendCaption);
    EXPECT_EQ(list.seasonalCaption, c.seasonalCaption);
    EXPECT_EQ(flag, c.seasonalFlag);
  }
}

TEST(ConstantItems, ACaptionWithoutItemsOnlyChangesTheCaption) {
  // "No intercept" with no "1" in the list (a variable term named 1 took its
  // place): the caption goes back, the list stays.
  ConstantItems list = Quarterly({"X"});
  list.interceptCaption = kRemoveIntercept;
  ToggleIntercept(list);
  EXPECT_EQ(list.items, Items{"X"});
  EXPECT_EQ(list.interceptCaption, kAddIntercept);
  list.trendCaption = kRemoveTrend;
  ToggleTimeTrend(list);
  EXPECT_EQ(list.trendCaption, kAddTrend);
  list.interceptCaption = "Something else";
  ToggleIntercept(list);
  EXPECT_EQ(list.items, Items{"X"});
  EXPECT_EQ(list.interceptCaption, "Something else");
}

TEST(ConstantItems, CaptionOfTheList) {
  struct Case {
    bool likelihood, intercept, trend, seasonal;
    const char* caption;
  };
  const std::vector<Case> cases = {
      {false, true, false, false, "Independent (X) variables, including the constant 1 for the intercept:"},
      {true, true, true, true,
       "Model variables, including the constant 1 for the intercept, the time trend t, and seasonal dummy "
       "variables:"},
      {false, true, true, false,
       "Independent (X) variables, including the constant 1 for the intercept and the time "
       "trend t:"},
      {false, false, true, true,
       "Independent (X) variables, including the time trend t, and seasonal dummy variables:"},
      {false, false, false, true, "Independent (X) variables, including seasonal dummy variables:"},
      {false, false, false, false, "Independent (X) variables:"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConstantsCaption(c.likelihood, c.intercept, c.trend, c.seasonal), c.caption);
}

TEST(ConstantItems, PreselectedConstantsAndTheRefusalPhrase) {
  struct Case {
    Items names;
    int intercept, trend, seasonal;
    const char* phrase;
  };
  const std::vector<Case> cases = {
      {{"GDP", "1", "Time trend t (1990.1 = 1)", "Seasonal dummy 2"},
       2,
       3,
       4,
       "the constant 1, the time trend, and seasonal dummies "},
      {{" 1 ", "Time trend t (1990.1 = 1)"}, 1, 2, 0, "the constant 1 and the time trend "},
      {{"1", "Seasonal dummy 1", "Seasonal dummy 3"}, 1, 0, 3, "the constant 1 and seasonal dummies "},
      {{"1"}, 1, 0, 0, "the constant 1 "},
      {{"Time trend t (1)", "Seasonal dummy 1"}, 0, 1, 2, "the time trend and seasonal dummies "},
      {{"LAG1[Time trend t (1990.1 = 1)]", "Time trend t (1990.1 = 1)"}, 0, 2, 0, " the time trend "},
      {{"Seasonal dummy 1"}, 0, 0, 1, " seasonal dummies "},
      {{"GDP", "11", "t"}, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const PreselectedConstants p = FindPreselectedConstants(c.names);
    EXPECT_EQ(p.intercept, c.intercept) << c.phrase;
    EXPECT_EQ(p.trend, c.trend) << c.phrase;
    EXPECT_EQ(p.seasonal, c.seasonal) << c.phrase;
    EXPECT_EQ(PreselectedPhrase(p), c.phrase);
    EXPECT_EQ(p.any(), *c.phrase != 0);
  }
}

TEST(ConstantItems, ContinueTakesTheConstantItemsAfterTheVariableTerms) {
  // Variable terms named like constants stay variable terms.
  ConstantItems list = Quarterly({"1", "Time trend t (1990.1 = 1)", "Seasonal dummy 1", "t (1990.2 = 1)",
                                  "Seasonal dummy 1", "Seasonal dummy 2", "1"});
  const AcceptedConstants a = AcceptConstantItems(list, 3);
  EXPECT_EQ(a.choice, (ConstantChoice{true, true, 2}));
  EXPECT_EQ(a.trendPosition, 3);
  EXPECT_EQ(AcceptConstantItems(Quarterly({"X"}), 1).choice, ConstantChoice{});
  EXPECT_EQ(AcceptConstantItems(Quarterly({"X"}), 1).trendPosition, -1);
}

}  // namespace
}  // namespace tav
