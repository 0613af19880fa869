#pragma once
// The value a routine leaves where it has none to give.
#include <limits>

namespace tav {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace tav
