#include "forms/simplex_stores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tav {
namespace {

TEST(SimplexStores, SetReplacesAndCountsAreIndependent) {
  SimplexStores s;
  s.names.Set({"b(1)", "b(2)", "r"});
  s.values.Set({1.0, 2.0});
  s.bounds.Set({-1, -2, -3, -4}, {1, 2, 3, 4});
  EXPECT_EQ(s.names.Count(), 3);
  EXPECT_EQ(s.values.Count(), 2);
  EXPECT_EQ(s.bounds.Count(), 4);
  s.values.Set({5.0});
  ASSERT_EQ(s.values.Count(), 1);
  EXPECT_EQ(s.values.Get()[0], 5.0);
  // Bounds of unequal length keep the common part only, so no position has one bound alone.
  s.bounds.Set({-1, -2, -3}, {1, 2});
  EXPECT_EQ(s.bounds.Count(), 2);
}

TEST(SimplexStores, BoundLookupIsOneBasedAndOpenOutside) {
  SimplexBoundsStore b;
  b.Set({-0.999999, 0.002}, {0.999999, 200});
  EXPECT_EQ(SimplexBound(b, 1, SimplexBoundSide::Lower), -0.999999);
  EXPECT_EQ(SimplexBound(b, 1, SimplexBoundSide::Upper), 0.999999);
  EXPECT_EQ(SimplexBound(b, 2, SimplexBoundSide::Lower), 0.002);
  EXPECT_EQ(SimplexBound(b, 2, SimplexBoundSide::Upper), 200);
  for (int i : {0, 3, -1}) {
    EXPECT_TRUE(std::isinf(SimplexBound(b, i, SimplexBoundSide::Lower)) &&
                SimplexBound(b, i, SimplexBoundSide::Lower) < 0)
        << i;
    EXPECT_TRUE(std::isinf(SimplexBound(b, i, SimplexBoundSide::Upper)) &&
                SimplexBound(b, i, SimplexBoundSide::Upper) > 0)
        << i;
  }
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// A restart takes the estimates at full precision unless the box was edited.
TEST(SimplexStores, EditedParameterValuesOnlyWhenTheBoxChanged) {
  const std::vector<double> estimates = {2.1209221234567, 0.55244212345, -0.3674926012};
  const std::string shown = "2.120922\r\n0.552442\r\n-0.367493\r\n";
  EXPECT_EQ(EditedParameterValues(shown, shown, estimates), estimates);
  const struct {
    std::string box;
    std::optional<std::vector<double>> values;
  } cases[] = {
      {"2\r\n0.5\r\n0,2\r\n", std::vector<double>{2, 0.5, 0.2}},  // edited, decimal comma
      {"2 0.5 0.2", std::vector<double>{2, 0.5, 0.2}},            // blanks separate as well
      {"2.120922\r\n\r\n0.552442\r\n-0.367493\r\n", std::vector<double>{2.120922, 0.552442, -0.367493}},
      {"2\r\nabc\r\n0.2\r\n", std::nullopt},  // no number
      {"2\r\n0.5\r\n", std::nullopt},         // one short
      {"", std::nullopt},
  };
  for (const auto& t : cases) EXPECT_EQ(EditedParameterValues(t.box, shown, estimates), t.values) << t.box;
}

}  // namespace
}  // namespace tav
