/*
 * Tallies the usable values in one pass; kind() then compares those counts with n. The sorted copy
 * serves only the distinct count.
 */
#include "num/descriptive/y_characteristics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tav {

YClass YCharacteristics::kind() const {
  // Tested from narrowest to widest: zero-one data are also whole numbers, so the dummy test must
  // come first.
  if (zeroOneCount == n) return YClass::Dummy;
  if (integerCount == n) return YClass::IntegerValued;
  if (minimum == 0 && zeroCount > 0) return YClass::NonnegativeWithZeros;
  return YClass::Continuous;
}

YCharacteristics DescribeY(std::span<const double> values, double missingCode) {
  YCharacteristics c;
  std::vector<double> usable;
  usable.reserve(values.size());
  for (double v : values) {
    if (missingCode != 0 && v == missingCode) continue;
    usable.push_back(v);
    // Seeds both bounds from the first usable value; left at 0, they would give 5 and 7 a minimum
    // of 0.
    if (c.n == 0) c.minimum = c.maximum = v;
    ++c.n;
    c.minimum = std::min(c.minimum, v);
    c.maximum = std::max(c.maximum, v);
    c.sum += v;
    const bool whole = v == std::floor(v);
    if (whole) ++c.integerCount;
    if (whole && (v == 0 || v == 1)) ++c.zeroOneCount;
    if (v == 0) ++c.zeroCount;
  }
  std::sort(usable.begin(), usable.end());
  c.distinctCount = static_cast<int>(std::unique(usable.begin(), usable.end()) - usable.begin());
  return c;
}

}  // namespace tav
