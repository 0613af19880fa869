#pragma once
// The new variables RECODE makes one from each chosen variable: functions of
// one value (the logarithm, the exponential, the larger or smaller of the
// value and a constant a, indicators against a, 1-or-missing against a, a
// formula of the user's) and the time-series operations (lag, difference,
// percentage change, moving average, partial sum). A value equal to the
// data set's missing-value code M is missing, and every missing result is M.
//
// A variable is made whole or not at all: TransformVariable says when the
// new variable cannot be made (a logarithm of a value that is not positive,
// an overflow, a percentage change from 0), when it holds no value, and for
// the constants' transformations when it changes nothing or every
// observation.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "num/recode/formula.h"

namespace tav {

// The codes the program's forms hand over; the numbers are the ones the
// program keeps for the last transformation chosen.
enum class RecodeCode : int16_t {
  Log = 3,
  Exp = 4,
  Max = 7,
  Min = 8,
  Above = 9,  // I(x > a)
  Below = 10,
  Equal = 11,
  OneIfAbove = 12,  // 1 if x > a, else missing
  OneIfBelow = 13,
  OneIfEqual = 14,
  Custom = 21,
  Lag = 22,
  Difference = 23,
  PercentChange = 24,
  MovingAverage = 25,
  PartialSum = 26,
};

bool IsTimeSeriesCode(RecodeCode code);

// One value of a function of one value: codes Log to OneIfEqual. No value
// where the function has none (ln of x <= 0, an exp that overflows); the
// 1-or-missing codes give missingCode where x does not qualify.
std::optional<double> OneValueTransform(RecodeCode code, double x, double a, double missingCode);

struct RecodeTransformation {
  RecodeCode code = RecodeCode::Log;
  double a = 0;                      // the constant of codes Max to OneIfEqual
  int m = 0;                         // the order of codes Lag to MovingAverage
  const Formula* formula = nullptr;  // code Custom
};

// Why a new variable was not made.
enum class RecodeFailure : unsigned char {
  None,
  NoValue,       // a value could not be computed (see above)
  AllMissing,    // no observation has a value
  NotEffective,  // codes Max to OneIfEqual: no observation changed, or every one did
};

struct NewVariable {
  std::vector<double> values;  // n, missing values as missingCode
  RecodeFailure failure = RecodeFailure::None;
};

// The new variable of x (observations 1..n in order).
NewVariable TransformVariable(const RecodeTransformation& transformation, std::span<const double> x,
                              double missingCode);

}  // namespace tav
