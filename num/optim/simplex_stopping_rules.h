#pragma once
// The two stopping rules of the Nelder-Mead simplex: the iteration stops when
// (fmax - fmin) / (max(|fmax|, |fmin|) + 1) < r for the function values at
// the simplex's points, or when the number of iterations exceeds m. The
// defaults, and the check of values a user enters for them.
#include <optional>

namespace tav {

struct SimplexStoppingRules {
  double r = 0.001;  // the threshold, 0 < r < 1
  double m = 10000;  // the iteration limit, a whole number above 1 within the 16-bit range
};

// A threshold a user enters is accepted when it lies strictly between 0
// and 1 (NaN, for a text that is no number, is not).
bool StoppingThresholdAcceptable(double r);

// An iteration limit a user enters, rounded to a whole number (halves to the
// even one); nullopt when that is NaN, lies outside the 16-bit range or is 1
// or less. The form examines r first and reads m only when r passed.
std::optional<double> AcceptableIterationLimit(double m);

// The threshold rule for the function values of the simplex's points.
bool SimplexThresholdReached(double fmax, double fmin, double r);

}  // namespace tav
