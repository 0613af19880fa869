// Draws without replacement: distinct positions in range and in order, the
// whole set when s = n, and every subset as likely as every other.
#include "num/editing/subsample_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tav::test {
namespace {

TEST(SubsampleDraw, DistinctPositionsInOrder) {
  SeededUniform uniform(20261219);
  const struct { int64_t n, s; } cases[] = {{50000, 1000}, {5000, 5000}, {100, 100}, {40000000, 32767}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const std::vector<int64_t> d = DrawSubsample(c.n, c.s, uniform);
    ASSERT_EQ(static_cast<int64_t>(d.size()), c.s);
    for (std::size_t i = 0; i < d.size(); ++i) {
      ASSERT_GE(d[i], 1);
      ASSERT_LE(d[i], c.n);
      if (i > 0) {
        ASSERT_LT(d[i - 1], d[i]);
      }
    }
    if (c.s == c.n && c.n > 0) {
      EXPECT_EQ(d.back(), c.n);
    }
  }
  EXPECT_TRUE(DrawSubsample(5, 6, uniform).empty());
  EXPECT_TRUE(DrawSubsample(5, -1, uniform).empty());
}

// Two of five: each of the ten pairs comes up a tenth of the time. With
// 200000 draws a pair's count has a standard deviation of about 134; the
// bound of 700 is over five of them.
TEST(SubsampleDraw, EverySubsetIsEquallyLikely) {
  SeededUniform uniform(7);
  std::map<std::pair<int64_t, int64_t>, int> counts;
  constexpr int kDraws = 200000;
  for (int i = 0; i < kDraws; ++i) {
    const auto d = DrawSubsample(5, 2, uniform);
    ++counts[{d[0], d[1]}];
  }
  ASSERT_EQ(counts.size(), 10u);
  for (const auto& [pair, count] : counts) EXPECT_NEAR(count, kDraws / 10, 700) << pair.first << "," << pair.second;
}

// Positions of a large n beyond what one 24-bit draw resolves are reached.
TEST(SubsampleDraw, TheLastPositionsOfALargeFileAreReached) {
  SeededUniform uniform(11);
  const int64_t n = int64_t{1} << 26;
  int64_t highest = 0;
  int odd = 0;
  for (int i = 0; i < 200; ++i) {
    const auto d = DrawSubsample(n, 1000, uniform);
    highest = std::max(highest, d.back());
    for (const int64_t p : d) odd += static_cast<int>(p % 4 != 1);
  }
  EXPECT_GT(highest, n - 1000);
  // One 24-bit draw times n would only give positions 4k + 1.
  EXPECT_GT(odd, 100000);
}

}  // namespace
}  // namespace tav::test
