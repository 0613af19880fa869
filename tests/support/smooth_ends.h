#pragma once
// The check that a plot grid's line has no jump at its ends: its last step
// against the one before it. The grids are fine enough that a smooth
// estimate's steps change little from one to the next, where an estimate at
// an observation without that observation jumped (FLEXMEAN's curve of price
// on sqft by 32.5 at x = 3000 after steps of 0.73).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tav::test {

// The line f[first + k stride], k = 0..count-1 (count >= 3), at both ends.
inline void ExpectSmoothEnds(const std::vector<double>& f, size_t first, size_t stride, size_t count,
                             const std::string& what) {
  const auto at = [&](size_t k) { return f[first + k * stride]; };
  for (const bool end : {false, true}) {
    const size_t a = end ? count - 1 : 0, b = end ? count - 2 : 1, c = end ? count - 3 : 2;
    EXPECT_LE(std::abs(at(a) - at(b)), 2 * std::abs(at(b) - at(c)) + 1e-12 * std::abs(at(a)))
        << what << (end ? " upper end" : " lower end");
  }
}

}  // namespace tav::test
