// A variable name is kept only when the data set's files can hold every
// character of it; otherwise two names could become one "?" apart.
#include "files/variable_name_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/codepage.h"
#include "num/editing/variable_order.h"
#include "platform/text_case.h"

namespace tav {
namespace {

TEST(CheckDataSetName, CharactersOutsideTheCodePageAreRefusedByName) {
  const std::vector<std::string> names = {"GDP", "caf\u00e9", "z?oty", "\u00e4rger", "\u0153uvre", "\u00ffork"};
  struct Case {
    const char* name;
    NameProblem problem;
    const char* character;  // the first one refused
  };
  const Case cases[] = {
      {"z\u0142oty", NameProblem::OutsideCodePage, "\u0142"},  // would be stored as the existing "z?oty"
      {"z\u015Boty", NameProblem::OutsideCodePage, "\u015B"},
      {" \u0394GDP ", NameProblem::OutsideCodePage, "\u0394"},
      {"r\u00e9sum\u00e9 \u20ac", NameProblem::None, ""},  // Latin-1 letters and the euro sign are in it
      {"\u0152uvre\u2122", NameProblem::None, ""},
      // Every letter's case is folded, not only a to z's.
      {"CAF\u00c9", NameProblem::Duplicate, ""},
      {"\u00c4RGER", NameProblem::Duplicate, ""},
      {"\u0152UVRE", NameProblem::Duplicate, ""},
      {"\u0178ORK", NameProblem::Duplicate, ""},
      {"caf\u00e9", NameProblem::Duplicate, ""},
      {"a?b", NameProblem::None, ""},
      {"  ", NameProblem::Blank, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NameProblem problem = CheckDataSetName(names, c.name);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(FirstCharacterOutsideCp1252(c.name), c.character);
    if (problem == NameProblem::OutsideCodePage) {
      EXPECT_NE(DataSetNameMessage(problem, c.name).find(std::string("\"") + c.character + "\""), std::string::npos);
    } else if (problem == NameProblem::None) {
      EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(c.name)), c.name);  // stored whole
    }
  }
  EXPECT_EQ(DataSetNameMessage(NameProblem::Duplicate, "GDP"), NameProblemMessage(NameProblem::Duplicate));
  EXPECT_EQ(FirstCharacterOutsideCp1252("a\xC3"), "\xC3");  // a malformed byte alone
}

// Names are sought without regard to the case of any letter, as the data
// set's names hold them: "\u00e4" finds "\u00c4rlig" and "ARG" finds "\u00e4rger"
// only where the letters fold alike.
TEST(OrderByName, WithoutRegardToCaseEveryLetterIsFolded) {
  const std::vector<std::string> names = {"Zins", "\u00c4rlig", "\u00e4rger", "ARGUS", "\u00d6l"};
  const struct {
    const char* text;
    std::vector<int> order;
  } cases[] = {
      {"\u00e4", {2, 3, 1, 4, 5}},
      {"\u00c4R", {2, 3, 1, 4, 5}},
      {"\u00f6L", {5, 1, 2, 3, 4}},
      {"arg", {4, 1, 2, 3, 5}},  // a is no \u00e4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const NameOrder got = OrderByName(names, c.text, false, false, ui::FoldCase);
    EXPECT_EQ(got.outcome, NameOrder::Outcome::Sorted);
    EXPECT_EQ(got.order, c.order);
  }
  EXPECT_EQ(OrderByName(names, "\u00e4", true, false, ui::FoldCase).order, (std::vector<int>{3, 1, 2, 4, 5}));
}

}  // namespace
}  // namespace tav
