#pragma once
// New variables RECODE makes from the observation index or from several
// chosen variables at once: a dummy that is 1 on a block of observations,
// the two replacements of a variable with missing values (a not-missing
// dummy and the variable with its missing values set to 0), and the linear
// and multiplicative combinations of chosen variables. A value equal to the
// data set's missing-value code is missing.
#include <optional>
#include <span>
#include <vector>

namespace tav {

// n values: 1 for first <= t <= last (observations counted from 1), else 0.
std::vector<double> BlockDummy(int n, int first, int last);

// Whether some value of x equals the missing-value code exactly.
bool HasMissingValues(std::span<const double> x, double missingCode);

struct MissingValueReplacements {
  std::vector<double> notMissing;     // 0 where x is missing, 1 elsewhere
  std::vector<double> missingIsZero;  // 0 where x is missing, x elsewhere
};
MissingValueReplacements ReplaceMissingValues(std::span<const double> x, double missingCode);

// x to the power p as the multiplicative combination takes it: an integer
// power (p within a 16-bit integer of its nearest integer) by repeated
// multiplication with x or with 1/x, any other power of a positive base by
// the standard function, 0 to a positive power is 0 and any x to the power
// 0 is 1. No value for 0 to a power of 0 or below, a negative base to a
// power that is no integer, a power beyond the 16-bit range, and a result
// (or a reciprocal) that leaves the range of a double.
std::optional<double> GuardedPower(double p, double x);

// The combinations of the columns x[0..k-1] (each of n values) with one
// coefficient or power per column, in order: y = c1 x1 + ... + ck xk and
// y = x1^p1 ... xk^pk, each term taken into the running sum or product in
// the order of the columns. An observation at which some column holds the
// missing-value code (when the code is not 0) is missing, and no power is
// taken there. No variable at all when some observation cannot be
// computed: a power that GuardedPower refuses, or a sum or product that
// leaves the range of a double.
std::optional<std::vector<double>> LinearCombination(const std::vector<std::span<const double>>& x,
                                                     std::span<const double> coefficients, double missingCode);
std::optional<std::vector<double>> MultiplicativeCombination(const std::vector<std::span<const double>>& x,
                                                             std::span<const double> powers, double missingCode);

}  // namespace tav
