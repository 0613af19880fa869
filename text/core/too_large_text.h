#pragma once
// The message for values too large for the sums of squares of a
// computation (num/core/square_range.h).
#include <string>

namespace tav {

// subject: "The values of sqft".
inline std::string TooLargeForSquaresText(const std::string& subject) {
  return subject +
         " are too large for the computation: their squares pass the largest number the computer holds "
         "(1.7E+308). Divide the variable by a power of ten.";
}

}  // namespace tav
