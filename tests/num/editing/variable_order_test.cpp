// The order of the variables by name, and the variables left after a
// deletion, on the cases a user meets.
#include "num/editing/variable_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/num/editing/ascii_fold.h"

namespace tav {
namespace {

using O = NameOrder::Outcome;

using test::FoldAscii;

TEST(OrderByName, MatchingNamesFirstSortedByCharacterCodeThenTheRestAsTheyWere) {
  const std::vector<std::string> macro = {"CONS", "GDP", "INV", "gdp_growth"};
  const struct {
    std::vector<std::string> names;
    const char* text;
    bool caseSensitive;
    bool reverse;
    O outcome;
    std::vector<int> order;
  } cases[] = {
      // Only GDP contains the text in its case.
      {macro, "GDP", true, false, O::Sorted, {2, 1, 3, 4}},
      // Without regard to case both match; GDP before gdp_growth by character code.
      {macro, " gdp ", false, false, O::Sorted, {2, 4, 1, 3}},
      {macro, "GDP", false, true, O::Sorted, {4, 2, 1, 3}},
      // The text erased: every name matches, all sorted.
      {{"b", "A", "a", "B"}, "", true, false, O::Sorted, {2, 4, 3, 1}},
      {{"b", "A", "a", "B"}, "", true, true, O::Sorted, {1, 3, 4, 2}},
      // Digit by digit: X1, X10, X2.
      {{"X2", "X10", "X1"}, "X", true, false, O::Sorted, {3, 2, 1}},
      // Only the matching group is reversed; the others keep their order.
      {{"z", "Y2", "a", "Y1"}, "Y", true, true, O::Sorted, {2, 4, 1, 3}},
      // Equal names keep their order.
      {{"q", "X", "p", "X"}, "X", true, false, O::Sorted, {2, 4, 1, 3}},
      {macro, "PRICE", false, false, O::NotFound, {}},
      {macro, "CONS", true, false, O::AlreadySorted, {}},
      {{"A1", "A2", "B"}, "A", true, false, O::AlreadySorted, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text '") + c.text + "' " + (c.caseSensitive ? "case" : "nocase") +
                 (c.reverse ? " reverse" : ""));
    const NameOrder got = OrderByName(c.names, c.text, c.caseSensitive, c.reverse, FoldAscii);
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.order, c.order);
  }
}

TEST(KeptPositions, TheRestInDataSetOrderWhateverTheOrderOfTheChoice) {
  const struct {
    int k;
    std::vector<int> deleted;
    std::vector<int> kept;
  } cases[] = {
      {6, {5, 2}, {1, 3, 4, 6}}, {6, {2, 5}, {1, 3, 4, 6}}, {3, {1, 2, 3}, {}},
      {3, {}, {1, 2, 3}},        {3, {3, 3, 0, 7}, {1, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeptPositions(c.k, c.deleted), c.kept);
}

}  // namespace
}  // namespace tav
