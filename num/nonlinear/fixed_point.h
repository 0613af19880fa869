#pragma once
// The positive root z of z^a = b z + c, or a problem code when there is no
// unique one. Closed forms where the signs allow, bisection otherwise.
namespace tav {

// Problem codes, returned in place of the root (a root is always positive).
enum FixedPointProblem : int {
  kFixedPointNonPositivePower = -1,       // a <= 0
  kFixedPointNotUniqueOrNone = -2,        // a < 1, b c > 0
  kFixedPointNoRootNegativeC = -3,        // a < 1, b = 0, c < 0
  kFixedPointNoRootZeroC = -4,            // a < 1, b <= 0, c = 0
  kFixedPointNotUniqueZeroC = -5,         // a < 1, b > 0, c = 0
  kFixedPointNoPositiveRootLinear = -6,   // a = 1, c (1 - b) <= 0
  kFixedPointNotUniqueNonPositiveC = -7,  // a > 1, b > 0, c <= 0
  kFixedPointNoRootNonPositive = -8,      // a > 1, b <= 0, c <= 0
  kFixedPointOverflow = -9,               // a bracket end grew beyond the doubles
  kFixedPointNoPattern = -10,             // no bisection fits the signs (cannot happen for finite input)
  kFixedPointNoConvergence = -11,         // the bisection ran out of passes
};

// The caps on the solver's loops: the steps that widen a bracket (tenfold
// each) and the passes of the bisection. The defaults lie beyond what any
// input needs (a bracket end leaves the doubles within about 330 steps, and
// a bracket of doubles is as narrow as it gets within about 2100 passes);
// they only make sure that the solver returns.
struct FixedPointCaps {
  int widening = 400;
  int bisection = 4000;
};

// The bisection ends when the bracket is 1e-6 wide, or when it cannot shrink
// any more in double precision (roots above about 8.6e9); the widening of a
// bracket stops at the largest double (overflow) and every loop is capped,
// so the solver always returns.
double SolveFixedPoint(double a, double b, double c, const FixedPointCaps& caps = {});

}  // namespace tav
