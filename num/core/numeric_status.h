#pragma once
// Outcome of a numerical routine. Every routine that can fail returns it in
// its result, so a caller can always tell a failure from a result.
#include <ostream>

namespace tav {

// clang-format 14 mistakes an attributed enum for a function body.
// clang-format off
enum class [[nodiscard]] NumericStatus {
  Success,         // the value is what the routine promises
  NumericalIssue,  // ran to the end, but the arithmetic broke down (zero pivot, ...)
  NoConvergence,   // an iteration ran out of its budget; the value is the last one reached
  InvalidInput,    // the arguments are outside the routine's domain; nothing was computed
};
// clang-format on

inline const char* ToString(NumericStatus s) {
  switch (s) {
    case NumericStatus::Success:
      return "success";
    case NumericStatus::NumericalIssue:
      return "numerical issue";
    case NumericStatus::NoConvergence:
      return "no convergence";
    case NumericStatus::InvalidInput:
      return "invalid input";
  }
  return "?";
}

// Lets test frameworks print the status by name.
inline std::ostream& operator<<(std::ostream& os, NumericStatus s) { return os << ToString(s); }

}  // namespace tav
