#pragma once
// The two stopping rules of the Nelder-Mead simplex: the iteration stops when
// (fmax - fmin) / (max(|fmax|, |fmin|) + 1) < r for the function values at
// the simplex's points, or when the number of iterations exceeds m. The
// defaults, and the check of values a user enters for them (or a file holds).
#include <optional>

namespace tav {

// The default threshold is tight: the spread rule is met by any simplex
// that has shrunk far enough, on a ridge as well as at the minimum, and
// r = 0.001 lets a run stop with the objective 0.1 % and more above it (tens
// of log-likelihood units in a probit of a few thousand observations), the
// estimates off in their first digits. At 1e-12 the runs, restarted until
// a restart confirms them (num/optim/nelder_mead.h), reach the objective of a
// Newton-type fit to 1e-9 and better on the suite's reference problems.
struct SimplexStoppingRules {
  double r = 1e-12;  // the threshold, 0 < r < 1
  double m = 10000;  // the iteration limit, a whole number above 1 within the 16-bit range
};

// A threshold a user enters is accepted when it lies strictly between 0
// and 1 (NaN, for a text that is no number, is not).
bool StoppingThresholdAcceptable(double r);

// An iteration limit a user enters, rounded to a whole number (halves to the
// even one); nullopt when that is NaN, lies outside the 16-bit range or is 1
// or less. The form examines r first and reads m only when r passed.
std::optional<double> AcceptableIterationLimit(double m);

// The measure the threshold rule compares the objective's values in:
// (fmax - fmin) / (max(|fmax - origin|, |fmin - origin|) + floor). The
// default (origin 0, floor 1) is relative for a large objective and
// absolute for one below 1. A caller whose objective has units gives a
// measure in them, so that the rule stops at the same point whatever units
// the data are kept in: a sum of squares a floor of its own size (it scales
// with the square of the data's units), a log-likelihood the origin it
// shifts by with the units (only its changes are free of them).
struct SimplexValueMeasure {
  double origin = 0.0;
  double floor = 1.0;
};

// The threshold rule for the function values of the simplex's points.
bool SimplexThresholdReached(double fmax, double fmin, double r, const SimplexValueMeasure& measure = {});

}  // namespace tav
