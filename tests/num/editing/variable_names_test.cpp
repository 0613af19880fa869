// A new variable name is refused when blank or when another variable of
// the data set already has it, in any case.
#include "num/editing/variable_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/num/editing/ascii_fold.h"

namespace tav {
namespace {

using test::FoldAscii;

TEST(CheckNewName, BlankAndDuplicateNamesAreRefused) {
  const std::vector<std::string> names = {"GDP", "  Cons", "inv"};
  const struct {
    const char* name;
    int index;
    NameProblem problem;
  } cases[] = {
      {"", 0, NameProblem::Blank},           {" \t ", 1, NameProblem::Blank},      {"INV", 0, NameProblem::Duplicate},
      {" cons ", 2, NameProblem::Duplicate},  // stored with leading blanks, compared trimmed
      {"gdp", 1, NameProblem::Duplicate},    {"Gdp", -1, NameProblem::Duplicate},  // a new variable has no own name
      {"gdp", 0, NameProblem::None},                                               // its own name in another case
      {"GDP", 0, NameProblem::None},         {"GDP growth", 0, NameProblem::None}, {"inv2", 2, NameProblem::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.name + "' for " + std::to_string(c.index));
    EXPECT_EQ(CheckNewName(names, c.name, c.index, FoldAscii), c.problem);
  }
  EXPECT_EQ(NameProblemMessage(NameProblem::None), "");
  EXPECT_NE(NameProblemMessage(NameProblem::Blank), NameProblemMessage(NameProblem::Duplicate));
}

TEST(TrimmedName, BlanksAroundGoBlanksInsideStay) {
  EXPECT_EQ(TrimmedName("  GDP growth \t"), "GDP growth");
  EXPECT_EQ(TrimmedName("   "), "");
}

}  // namespace
}  // namespace tav
