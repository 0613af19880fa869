#pragma once
// The message for values whose squares leave the range of a computation
// (num/core/square_range.h).
#include <string>

#include "num/core/square_range.h"

namespace tav {

// subject: "The values of sqft". Empty when the range is Inside.
inline std::string SquareRangeText(SquareRange range, const std::string& subject) {
  switch (range) {
    case SquareRange::Inside:
      break;
    case SquareRange::TooLarge:
      return subject +
             " are too large for the computation: the sum of their squares passes the largest number the computer "
             "holds (1.7E+308). Divide the variable by a power of ten.";
    case SquareRange::TooSmall:
      return subject +
             " are too small for the computation: the squares of their differences fall below the smallest "
             "number the computer holds in full precision (2.2E-308), so that they would seem all equal. "
             "Multiply the variable by a power of ten.";
  }
  return {};
}

}  // namespace tav
