#pragma once
// What the dependent-variable information says about one dependent variable
// over the chosen sample: its usable values, their range and mean, its kind
// (zero-one dummy, integer valued, nonnegative with zeros, continuous) and
// the advice and refusals that follow from the kind and the program.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/selection_settings.h"

namespace tav {

enum class YClass { Dummy, IntegerValued, NonnegativeWithZeros, Continuous };

struct YCharacteristics {
  int n = 0;  // usable values
  double minimum = 0, maximum = 0, sum = 0;
  int integerCount = 0, zeroOneCount = 0, zeroCount = 0;

  double mean() const { return n > 0 ? sum / n : 0.0; }
  // Constant when the range is below 1e-20 (almost constant when above 0).
  bool isConstant() const { return std::abs(maximum - minimum) < 1e-20; }
  YClass kind() const;
};

// A value is usable unless the data set has a missing-value code (not 0)
// and the value equals it.
YCharacteristics DescribeY(std::span<const double> values, double missingCode);

// The observation lines of one variable: the short form when the chosen
// sample (f, l) equals the valid range of the dependent variables (F, L),
// else the six lines of the subsample. Dated series show their labels.
std::vector<std::string> ObservationLines(int f, int l, int validFirst, int validLast, int n);

// Minimum, maximum and mean in exponent form, right-aligned to one column.
std::vector<std::string> StatisticsLines(const YCharacteristics& c);

struct YVerdict {
  std::vector<std::string> lines;
  bool refused = false;    // Continue stays disabled
  bool tobitInfo = false;  // the Tobit program refused an integer variable with minimum 0
};

// The advice for dependent variable of k (advice for k = 1 only; the
// discrete-choice refusal for any k).
YVerdict AdviseY(const YCharacteristics& c, int k, YAdvice program);

}  // namespace tav
