#include "tests/support/tolerance.h"

#include <cmath>
#include <sstream>

namespace tav::test {

::testing::AssertionResult Near(double actual, double expected, Tolerance tol) {
  const double diff = std::fabs(actual - expected);
  if (std::isnan(actual) != std::isnan(expected))
    return ::testing::AssertionFailure() << "actual " << actual << " expected " << expected;
  if (std::isnan(actual) || actual == expected) return ::testing::AssertionSuccess();
  if (diff <= tol.abs || diff <= tol.rel * std::fabs(expected)) return ::testing::AssertionSuccess();
  std::ostringstream os;
  os.precision(17);
  os << "actual " << actual << " expected " << expected << " diff " << diff << " (rel " << diff / std::fabs(expected)
     << ") tolerance rel " << tol.rel << " abs " << tol.abs;
  return ::testing::AssertionFailure() << os.str();
}

::testing::AssertionResult NearLog10(double actual, double expected, double digits) {
  if (actual <= 0 || expected <= 0) return Near(actual, expected, Abs(std::pow(10.0, -digits)));
  const double d = std::fabs(std::log10(actual) - std::log10(expected));
  const double allowed = std::log10(1.0 + std::pow(10.0, -digits));
  if (d <= allowed) return ::testing::AssertionSuccess();
  std::ostringstream os;
  os.precision(17);
  os << "actual " << actual << " expected " << expected << " differ by " << d << " on the log10 scale (allowed "
     << allowed << ", " << digits << " digits)";
  return ::testing::AssertionFailure() << os.str();
}

}  // namespace tav::test
