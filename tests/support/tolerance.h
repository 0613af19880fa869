#pragma once
// The one tolerance helper of the test suite: relative and absolute
// tolerances are passed by name so a reader sees which one a check uses.
#include <gtest/gtest.h>

#include <string>

namespace tav::test {

struct Tolerance {
  double rel = 0.0;  // |a - b| <= rel * |expected|
  double abs = 0.0;  // or |a - b| <= abs
};

inline Tolerance Rel(double r) { return {r, 0.0}; }
inline Tolerance Abs(double a) { return {0.0, a}; }
inline Tolerance RelAbs(double r, double a) { return {r, a}; }

// Passes when actual is within either tolerance of expected.
::testing::AssertionResult Near(double actual, double expected, Tolerance tol);

// p-values: compared on -log10 p, so tiny tail probabilities are checked by
// their digits and not swamped by an absolute tolerance.
::testing::AssertionResult NearLog10(double actual, double expected, double digits);

}  // namespace tav::test

#define EXPECT_CLOSE(actual, expected, tol) EXPECT_TRUE(::tav::test::Near((actual), (expected), (tol)))
#define ASSERT_CLOSE(actual, expected, tol) ASSERT_TRUE(::tav::test::Near((actual), (expected), (tol)))
