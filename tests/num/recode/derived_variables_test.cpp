// The new variables made from the observation index or from several chosen
// variables: the edge cases as tables, and the values on a real data set
// against gretl (tests/reference/recode/derived_variables.inp) to the last
// bit.
#include "num/recode/derived_variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

constexpr double M = -99999.99;
using RecodeColumns = std::vector<std::vector<double>>;

std::vector<std::span<const double>> Spans(const RecodeColumns& x) {
  std::vector<std::span<const double>> s;
  for (const auto& c : x) s.emplace_back(c);
  return s;
}

TEST(BlockDummy, IsOneOnTheBlockOnly) {
  struct Case {
    int n, first, last;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {5, 2, 4, {0, 1, 1, 1, 0}}, {4, 3, 3, {0, 0, 1, 0}},  // a single observation
      {3, 1, 3, {1, 1, 1}},                                 // the whole sample
      {3, 1, 1, {1, 0, 0}},       {3, 3, 3, {0, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockDummy(c.n, c.first, c.last), c.expected) << c.first << "-" << c.last;
}

TEST(MissingValueDummies, OnlyTheExactCodeIsMissing) {
  const std::vector<double> x = {5, M, 7, M + 1e-9, 0};
  EXPECT_TRUE(HasMissingValues(x, M));
  EXPECT_FALSE(HasMissingValues(std::vector<double>{5, M + 1e-9}, M));
  const MissingValueReplacements r = ReplaceMissingValues(x, M);
  EXPECT_EQ(r.notMissing, (std::vector<double>{1, 0, 1, 1, 1}));
  EXPECT_EQ(r.missingIsZero, (std::vector<double>{5, 0, 7, M + 1e-9, 0}));
}

TEST(GuardedPower, TakesThePowersTheCombinationTakes) {
  const double big = std::numeric_limits<double>::max();
  struct Case {
    double p, x;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {2, 0, 0.0},
      {0, 0, std::nullopt},  // 0 to the power 0
      {-1, 0, std::nullopt},
      {0.333333333333333, -8, std::nullopt},  // a negative base to a power that is no integer
      {3, -2, -8.0},
      {0, 5, 1.0},
      {0, -5, 1.0},
      {-2, 4, 0.0625},  // (1/4)(1/4)
      {0.5, 4, 2.0},
      {2, big, std::nullopt},      // beyond the range of a double
      {-1, 1e-310, std::nullopt},  // a reciprocal beyond it
      {40000, 1.0, std::nullopt},  // a power beyond 16 bits
      {32767, 1.0, 1.0},
  };
  for (const Case& c : cases) EXPECT_EQ(GuardedPower(c.p, c.x), c.expected) << c.x << "^" << c.p;
}

TEST(Combinations, MissingObservationsFailedPowersAndOverflow) {
  const RecodeColumns x = {{1, M, 0, 2}, {3, 4, M, 5}};
  EXPECT_EQ(LinearCombination(Spans(x), std::vector<double>{2, -1}, M), (std::vector<double>{-1, M, M, -1}));
  // The power of 0 to -1 at the observation where the other one is missing is never taken.
  EXPECT_EQ(MultiplicativeCombination(Spans(x), std::vector<double>{-1, 2}, M), (std::vector<double>{9, M, M, 12.5}));
  EXPECT_EQ(MultiplicativeCombination(Spans(RecodeColumns{{1, M, 2}, {0, 1, 3}}), std::vector<double>{-1, 2}, M),
            (std::vector<double>{0, M, 4.5}));
  // One observation that cannot be made refuses the whole variable.
  EXPECT_EQ(MultiplicativeCombination(Spans(RecodeColumns{{1, 2, 0}}), std::vector<double>{-1}, M), std::nullopt);
  EXPECT_EQ(LinearCombination(Spans(RecodeColumns{{1e308, 1}, {1e308, 1}}), std::vector<double>{2, 1}, M),
            std::nullopt);
  EXPECT_EQ(MultiplicativeCombination(Spans(RecodeColumns{{1e200}, {1e200}}), std::vector<double>{1, 1}, M),
            std::nullopt);
  // Without a missing-value code no value is missing.
  EXPECT_EQ(LinearCombination(Spans(RecodeColumns{{0, 1}}), std::vector<double>{3}, 0), (std::vector<double>{0, 3}));
}

// The data set of the reference, its lag of order 2 of LRM, and the
// reference's columns; missing values as M.
struct DerivedVariablesReference {
  RecodeColumns input;  // LRM, LRY, IBO, IDE, LAG2[LRM]
  RecodeColumns expected;
  std::vector<std::string> names;
};

DerivedVariablesReference ReadReference() {
  DerivedVariablesReference r;
  const auto in = test::ReferenceNumberRows("recode", "transformations_input.csv");
  r.input.assign(5, {});
  for (std::size_t t = 0; t < in.size(); ++t) {
    for (std::size_t j = 0; j < 4; ++j) r.input[j].push_back(in[t][j]);
    r.input[4].push_back(t < 2 ? M : in[t - 2][0]);
  }
  const auto cells = test::ReferenceCells("recode", "derived_variables.csv");
  r.names = cells[0];
  r.expected.assign(r.names.size(), {});
  for (std::size_t t = 1; t < cells.size(); ++t)
    for (std::size_t j = 0; j < r.names.size(); ++j)
      r.expected[j].push_back(j < cells[t].size() && !cells[t][j].empty() ? test::ReferenceCellNumber(cells[t][j]) : M);
  return r;
}

TEST(DerivedVariables, MatchGretlOnTheDanishData) {
  const DerivedVariablesReference r = ReadReference();
  ASSERT_EQ(r.names, (std::vector<std::string>{"D", "Dummy not missing", "Missing is zero", "LIN", "MUL", "LINLAG"}));
  ASSERT_EQ(r.input[0].size(), 55U);
  EXPECT_EQ(BlockDummy(55, 6, 10), r.expected[0]);
  const MissingValueReplacements m = ReplaceMissingValues(r.input[4], M);
  EXPECT_EQ(m.notMissing, r.expected[1]);
  EXPECT_EQ(m.missingIsZero, r.expected[2]);
  const RecodeColumns four(r.input.begin(), r.input.begin() + 4);
  EXPECT_EQ(LinearCombination(Spans(four), std::vector<double>{2, 1, -1, -3}, M), r.expected[3]);
  EXPECT_EQ(MultiplicativeCombination(Spans(four), std::vector<double>{2, 1, -1, 0.5}, M), r.expected[4]);
  EXPECT_EQ(LinearCombination(Spans(RecodeColumns{r.input[4], r.input[1]}), std::vector<double>{0.5, -1}, M),
            r.expected[5]);
}

}  // namespace
}  // namespace tav
