// The tests' digit check means what its name says: "6 digits" accepts a
// relative difference of 10^-6 and nothing near a factor of 10.
#include "tests/support/tolerance.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

TEST(ToleranceHelper, NearLog10ComparesSignificantDigits) {
  struct Case {
    double actual, expected, digits;
    bool passes;
  };
  const Case cases[] = {
      {1e-10, 1e-10, 6, true},
      {1e-10 * (1 + 9e-7), 1e-10, 6, true},  // within 10^-6
      {1e-10 * (1 - 9e-7), 1e-10, 6, true},
      {1e-10 * (1 + 2e-6), 1e-10, 6, false},  // the seventh significant digit is not the sixth
      {1e-9, 1e-10, 6, false},                // a factor of 10
      {1e-4, 1e-10, 6, false},                // a factor of 10^6
      {0.0123, 0.0124, 2, true},
      {0.0123, 0.0126, 2, false},
      {0.0, 1e-7, 6, true},  // not positive: an absolute 10^-6
      {0.0, 1e-5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.actual << " vs " << c.expected << " to " << c.digits << " digits");
    EXPECT_EQ(static_cast<bool>(NearLog10(c.actual, c.expected, c.digits)), c.passes);
  }
}

}  // namespace
}  // namespace tav::test
