// The orders of REORDER: a sort by one variable (checked against gretl's
// sort of a real data set, tests/reference/editing/observation_sort.inp), a
// block moved to the end, and the rules of the buttons that choose the block.
#include "num/editing/observation_order.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

TEST(AscendingOrder, AgreesWithGretlOnARealDataSetWithTies) {
  const auto input = test::ReferenceCells("editing", "observation_sort_input.csv");
  ASSERT_EQ(input.size(), 15U);
  std::map<std::string, std::vector<double>> columns;
  for (std::size_t c = 0; c < input[0].size(); ++c)
    for (std::size_t t = 1; t < input.size(); ++t)
      columns[input[0][c]].push_back(test::ReferenceCellNumber(input[t][c]));
  std::map<std::string, std::vector<int>> expected;
  const auto rows = test::ReferenceCells("editing", "observation_sort.csv");
  for (std::size_t i = 1; i < rows.size(); ++i)
    expected[rows[i][0]].push_back(static_cast<int>(test::ReferenceCellNumber(rows[i][1])) - 1);
  ASSERT_EQ(expected.size(), 3U);
  for (const auto& [by, order] : expected) EXPECT_EQ(AscendingOrder(columns.at(by)), order) << by;
}

TEST(AscendingOrder, KeepsTiesAndTreatsTheMissingCodeAsANumber) {
  struct Case {
    std::vector<double> x;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{5}, {0}},
      {{1, 2, 3}, {0, 1, 2}},
      {{3, 2, 1}, {2, 1, 0}},
      {{2, 1, 2, 1, 2}, {1, 3, 0, 2, 4}},
      // A code of -999 sorts before every value, 999 after.
      {{4, -999, 2, -999}, {1, 3, 2, 0}},
      {{4, 999, 2, 999}, {2, 0, 1, 3}},
      // -0 and 0 are equal: they keep their order.
      {{0.0, -0.0, -1}, {2, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(AscendingOrder(c.x), c.order) << ::testing::PrintToString(c.x);
}

TEST(BlockToEndOrder, PutsTheBlockBehindTheRest) {
  struct Case {
    int n, first, last;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {5, 2, 3, {0, 3, 4, 1, 2}},
      {5, 1, 2, {2, 3, 4, 0, 1}},  // a rotation
      {5, 4, 5, {0, 1, 2, 3, 4}},  // already at the end
      {5, 3, 3, {0, 1, 3, 4, 2}},
      {1, 1, 1, {0}},
      {5, 0, 2, {}},
      {5, 3, 2, {}},
      {5, 2, 6, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BlockToEndOrder(c.n, c.first, c.last), c.order) << c.n << " " << c.first << " " << c.last;
}

TEST(RowsInOrder, MovesWholeRows) {
  Eigen::MatrixXd x(3, 2);
  x << 1, 10, 2, 20, 3, 30;
  Eigen::MatrixXd expected(3, 2);
  expected << 3, 30, 1, 10, 2, 20;
  EXPECT_EQ(RowsInOrder(x, {2, 0, 1}), expected);
}

TEST(ObservationBlock, ButtonsKeepTheBoundsAndTheStep) {
  using B = ObservationBlock;
  struct Case {
    const char* what;
    B before, after;
  };
  const B opening = B::Whole(57);
  const std::vector<Case> cases = {
      {"first up by the step", opening.FirstUp(), {57, 2, 57, 1}},
      {"first up stops at last", B{57, 50, 52, 10}.FirstUp(), {57, 52, 52, 10}},
      {"first down stops at 1", B{57, 5, 52, 10}.FirstDown(), {57, 1, 52, 10}},
      {"last down stops at first", B{57, 50, 52, 10}.LastDown(), {57, 50, 50, 10}},
      {"last up stops at n", B{57, 1, 50, 10}.LastUp(), {57, 1, 57, 10}},
      {"step x 10 stops at n", B{57, 1, 57, 10}.StepTimesTen(), {57, 1, 57, 57}},
      {"step / 10 from 57", B{57, 1, 57, 57}.StepOverTen(), {57, 1, 57, 6}},
      {"step / 10 from 6", B{57, 1, 57, 6}.StepOverTen(), {57, 1, 57, 1}},
      {"step / 10 from 25: half to even", B{57, 1, 57, 25}.StepOverTen(), {57, 1, 57, 2}},
      {"step / 10 from 15: half to even", B{57, 1, 57, 15}.StepOverTen(), {57, 1, 57, 2}},
      {"step / 10 from 35: half to even", B{57, 1, 57, 35}.StepOverTen(), {57, 1, 57, 4}},
      {"step x 10 with one observation", B::Whole(1).StepTimesTen(), {1, 1, 1, 1}},
      {"step x 10 of the largest data set", B{32767, 1, 32767, 10000}.StepTimesTen(), {32767, 1, 32767, 32767}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.before, c.after) << c.what;
}

TEST(ObservationBlock, WhichButtonsAreEnabled) {
  struct Case {
    ObservationBlock b;
    bool firstDown, firstUp, lastDown, lastUp, move;
  };
  const std::vector<Case> cases = {
      {ObservationBlock::Whole(10), false, true, true, false, false},
      {ObservationBlock::Whole(1), false, false, false, false, false},
      {{10, 1, 4, 1}, false, true, true, true, true},
      {{10, 3, 10, 1}, true, true, true, false, true},  // already at the end: may still be moved
      {{10, 4, 4, 1}, true, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.b.first << ".." << c.b.last << " of " << c.b.n);
    EXPECT_EQ(c.b.firstDownEnabled(), c.firstDown);
    EXPECT_EQ(c.b.firstUpEnabled(), c.firstUp);
    EXPECT_EQ(c.b.lastDownEnabled(), c.lastDown);
    EXPECT_EQ(c.b.lastUpEnabled(), c.lastUp);
    EXPECT_EQ(c.b.moveEnabled(), c.move);
  }
}

}  // namespace
}  // namespace tav
