#include "num/optim/simplex_stopping_rules.h"
#include "num/core/not_a_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tav {
namespace {

TEST(SimplexStoppingRules, Defaults) {
  const SimplexStoppingRules rules;
  EXPECT_EQ(rules.r, 1e-12);
  EXPECT_EQ(rules.m, 10000);
}

TEST(SimplexStoppingRules, ThresholdLiesStrictlyBetweenZeroAndOne) {
  struct Row {
    double r;
    bool accepted;
  };
  const Row rows[] = {{0.5, true}, {0.001, true}, {1e-300, true}, {0.999999, true}, {1, false},
                      {0, false},  {-0.1, false}, {1.5, false},   {kNaN, false}};
  for (const Row& row : rows) EXPECT_EQ(StoppingThresholdAcceptable(row.r), row.accepted) << row.r;
}

TEST(SimplexStoppingRules, IterationLimitIsAWholeNumberAboveOne) {
  struct Row {
    double m;
    std::optional<double> expected;
  };
  const Row rows[] = {
      {200, 200},
      {1.6, 2},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {1, std::nullopt},
      {1.4, std::nullopt},
      {0.5, std::nullopt},
      {-5, std::nullopt},
      {32767, 32767},
      {32767.4, 32767},
      {32767.5, std::nullopt},
      {40000, std::nullopt},
      {kNaN, std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(AcceptableIterationLimit(row.m), row.expected) << row.m;
}

TEST(SimplexStoppingRules, ThresholdRuleIsRelativeToTheFunctionValues) {
  struct Row {
    double fmax, fmin, r;
    bool reached;
  };
  const Row rows[] = {
      {1.0005, 1.0, 0.001, true},     // 0.0005 / 2.0005
      {1.003, 1.0, 0.001, false},     // 0.003 / 2.003
      {1e6 + 500, 1e6, 0.001, true},  // large values: relative
      {1e6 + 5000, 1e6, 0.001, false},
      {0.0005, -0.0005, 0.001, true},  // near zero: the + 1 makes it absolute
      {-100, -100.5, 0.001, false},    // 0.5 / 101.5
      {5, 5, 0.001, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(SimplexThresholdReached(row.fmax, row.fmin, row.r), row.reached) << row.fmax << " " << row.fmin;
}

}  // namespace
}  // namespace tav
