// The new variables of one chosen variable: the edge cases of each
// transformation as a table, and the values on a real data set against gretl
// (tests/reference/recode/transformations.inp) to the last bit.
#include "num/recode/transformations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

constexpr double kTransformMissing = -99999.99;
using F = RecodeFailure;
using C = RecodeCode;

struct TransformationsCase {
  const char* what;
  RecodeTransformation tr;
  std::vector<double> x;
  std::vector<double> expected;  // empty when the variable fails
  RecodeFailure failure;
};

TEST(RecodeTransformations, EdgeCasesOfEachTransformation) {
  const double e = std::exp(1.0);
  const TransformationsCase cases[] = {
      {"LN keeps missing values", {C::Log}, {1, kTransformMissing, e}, {0, kTransformMissing, 1}, F::None},
      {"LN of 0 fails the variable", {C::Log}, {1, 0, 2}, {}, F::NoValue},
      {"LN of a negative fails even behind missing ones", {C::Log}, {kTransformMissing, -1}, {}, F::NoValue},
      {"EXP", {C::Exp}, {0, kTransformMissing}, {1, kTransformMissing}, F::None},
      {"EXP that overflows", {C::Exp}, {1, 800}, {}, F::NoValue},
      {"all missing", {C::Exp}, {kTransformMissing, kTransformMissing}, {}, F::AllMissing},
      {"MAX changes some", {C::Max, 0}, {-5, 5, kTransformMissing}, {0, 5, kTransformMissing}, F::None},
      {"MAX with a at or below every value changes none", {C::Max, -5}, {-5, 5}, {}, F::NotEffective},
      {"MAX with a above every value changes all", {C::Max, 9}, {-5, 5}, {}, F::NotEffective},
      {"MAX above all but one missing: n - 1 changes",
       {C::Max, 9},
       {-5, 5, kTransformMissing},
       {9, 9, kTransformMissing},
       F::None},
      {"MIN", {C::Min, 0}, {-5, 5}, {-5, 0}, F::None},
      {"I(x > a)", {C::Above, 1}, {0, 2, kTransformMissing}, {0, 1, kTransformMissing}, F::None},
      {"I(x > a) true everywhere", {C::Above, -1}, {0, 2}, {}, F::NotEffective},
      {"I(x < a)", {C::Below, 1}, {0, 2}, {1, 0}, F::None},
      {"I(x = a) exact equality", {C::Equal, 0.1}, {0.1, 0.1 + 1e-17, 0.2}, {1, 0, 0}, F::None},
      {"1 if x > a, else missing", {C::OneIfAbove, 1}, {0, 2}, {kTransformMissing, 1}, F::None},
      {"1 if x > a where none is", {C::OneIfAbove, 5}, {0, 2}, {}, F::NotEffective},
      {"1 if x < a", {C::OneIfBelow, 1}, {0, 2}, {1, kTransformMissing}, F::None},
      {"1 if x = a", {C::OneIfEqual, 2}, {0, 2}, {kTransformMissing, 1}, F::None},
      {"LAG 2",
       {C::Lag, 0, 2},
       {kTransformMissing, 2, 3, 4},
       {kTransformMissing, kTransformMissing, kTransformMissing, 2},
       F::None},
      {"LAG m = n: nothing left", {C::Lag, 0, 5}, {1, 2, 3, 4, 5}, {}, F::AllMissing},
      {"DIF 1",
       {C::Difference, 0, 1},
       {5, 7, kTransformMissing, 8},
       {kTransformMissing, 2, kTransformMissing, kTransformMissing},
       F::None},
      {"%DIF 1 from 0 fails", {C::PercentChange, 0, 1}, {4, 5, 0, 3}, {}, F::NoValue},
      {"%DIF 1 from 0 to a missing value",
       {C::PercentChange, 0, 1},
       {4, 5, 0, kTransformMissing},
       {kTransformMissing, 25, -100, kTransformMissing},
       F::None},
      {"MA 3", {C::MovingAverage, 0, 3}, {1, 2, 3, 4}, {kTransformMissing, kTransformMissing, 2, 3}, F::None},
      {"MA 2 around a missing value",
       {C::MovingAverage, 0, 2},
       {1, kTransformMissing, 3, 5},
       {kTransformMissing, kTransformMissing, kTransformMissing, 4},
       F::None},
      {"MA m > n", {C::MovingAverage, 0, 5}, {1, 2, 3, 4}, {}, F::AllMissing},
      {"CUM skips missing values",
       {C::PartialSum},
       {1, kTransformMissing, 2, 3},
       {1, kTransformMissing, 3, 6},
       F::None},
  };
  for (const TransformationsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const NewVariable v = TransformVariable(c.tr, c.x, kTransformMissing);
    EXPECT_EQ(v.failure, c.failure);
    if (c.failure == F::None) {
      EXPECT_EQ(v.values, c.expected);
    }
  }
}

TEST(RecodeTransformations, CustomFormulaLeavesValuesWithoutResultMissing) {
  const auto parsed = Formula::Parse("1/(X-1)");
  ASSERT_TRUE(std::holds_alternative<Formula>(parsed));
  const Formula& f = std::get<Formula>(parsed);
  const NewVariable v =
      TransformVariable({C::Custom, 0, 0, &f}, std::vector<double>{3, 1, kTransformMissing}, kTransformMissing);
  EXPECT_EQ(v.failure, F::None);
  EXPECT_EQ(v.values, (std::vector<double>{0.5, kTransformMissing, kTransformMissing}));
  EXPECT_EQ(
      TransformVariable({C::Custom, 0, 0, &f}, std::vector<double>{1, kTransformMissing}, kTransformMissing).failure,
      F::AllMissing);
}

TEST(RecodeTransformations, AgreeWithGretlOnARealDataSetToTheLastBit) {
  const auto input = test::ReferenceCells("recode", "transformations_input.csv");
  const auto expected = test::ReferenceCells("recode", "transformations.csv");
  ASSERT_EQ(input.size(), 56U);
  ASSERT_EQ(expected.size(), input.size());
  auto column = [&](std::size_t j) {
    std::vector<double> x;
    for (std::size_t i = 1; i < input.size(); ++i) x.push_back(test::ReferenceCellNumber(input[i][j]));
    return x;
  };
  const std::vector<double> lrm = column(0), lry = column(1), ibo = column(2), ide = column(3);
  struct Column {
    RecodeTransformation tr;
    const std::vector<double>* x;
  };
  const Column columns[] = {{{C::Log}, &lry},
                            {{C::Exp}, &ibo},
                            {{C::Lag, 0, 2}, &lrm},
                            {{C::Difference, 0, 2}, &lrm},
                            {{C::PercentChange, 0, 1}, &ide},
                            {{C::MovingAverage, 0, 4}, &ide},
                            {{C::PartialSum}, &ibo}};
  for (std::size_t j = 0; j < std::size(columns); ++j) {
    SCOPED_TRACE(expected[0][j]);
    const NewVariable v = TransformVariable(columns[j].tr, *columns[j].x, kTransformMissing);
    ASSERT_EQ(v.failure, F::None);
    for (std::size_t i = 1; i < expected.size(); ++i) {
      const std::string& cell = j < expected[i].size() ? expected[i][j] : std::string();
      EXPECT_EQ(v.values[i - 1], cell.empty() ? kTransformMissing : test::ReferenceCellNumber(cell))
          << "observation " << i;
    }
  }
}

}  // namespace
}  // namespace tav
