#pragma once
// What the dependent-variable information says about one dependent variable
// over the chosen sample: its usable values, their range and mean, and its
// kind (zero-one dummy, integer valued, nonnegative with zeros, continuous).
// The lines that show them, and the advice that follows from the kind, are
// text/descriptive/y_information.h.
#include <cmath>
#include <span>

namespace tav {

// clang-format 14 mistakes an attributed enum for a function body.
// clang-format off
enum class [[nodiscard]] YClass { Dummy, IntegerValued, NonnegativeWithZeros, Continuous };
// clang-format on

struct [[nodiscard]] YCharacteristics {
  int n = 0;  // usable values
  double minimum = 0, maximum = 0, sum = 0;
  int integerCount = 0, zeroOneCount = 0, zeroCount = 0;
  int distinctCount = 0;  // of the usable values

  double mean() const { return n > 0 ? sum / n : 0.0; }
  // Constant when the range is below 1e-20 (almost constant when above 0).
  bool isConstant() const { return std::abs(maximum - minimum) < 1e-20; }
  YClass kind() const;
};

// A value is usable unless the data set has a missing-value code (not 0)
// and the value equals it.
YCharacteristics DescribeY(std::span<const double> values, double missingCode);

}  // namespace tav
