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

// p-values: checked by their leading significant digits whatever their
// size, so a tiny tail probability is not swamped by an absolute tolerance:
// passes when |log10 actual - log10 expected| <= log10(1 + 10^-digits),
// that is when actual is within a relative 10^-digits of expected. Values
// that are not positive are compared with the absolute tolerance 10^-digits.
::testing::AssertionResult NearLog10(double actual, double expected, double digits);

}  // namespace tav::test

#define EXPECT_CLOSE(actual, expected, tol) EXPECT_TRUE(::tav::test::Near((actual), (expected), (tol)))
#define ASSERT_CLOSE(actual, expected, tol) ASSERT_TRUE(::tav::test::Near((actual), (expected), (tol)))
