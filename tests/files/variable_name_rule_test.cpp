// A variable name is kept only when the data set's files can hold every
// character of it; otherwise two names could become one "?" apart.
#include "files/variable_name_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/codepage.h"

namespace tav {
namespace {

TEST(CheckDataSetName, CharactersOutsideTheCodePageAreRefusedByName) {
  const std::vector<std::string> names = {"GDP", "caf\u00e9", "z?oty"};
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
      {"CAF\u00c9", NameProblem::None, ""},  // only A-Z are folded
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

}  // namespace
}  // namespace tav
