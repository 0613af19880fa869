#pragma once
// The refusal of a plot range without room between its bounds, shared by the
// nonparametric programs' range boxes.
#include <string>

namespace tav {

// Equal bounds are no higher one than the other; of names the variable
// (" of X(1)") or is empty.
inline std::string PlotRangeRefusalText(double lower, double upper, const std::string& of) {
  return "The lowerbound" + of + (lower > upper ? " is higher than" : " is not lower than") + " the upperbound" + of +
         ". Try again";
}

}  // namespace tav
