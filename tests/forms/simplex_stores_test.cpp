#include "forms/simplex_stores.h"

#include <gtest/gtest.h>

#include <cmath>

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
  SimplexSubs().bounds.Set({-5}, {5});
  EXPECT_EQ(SimplexBound(1, SimplexBoundSide::Upper), 5);
}

}  // namespace
}  // namespace tav
