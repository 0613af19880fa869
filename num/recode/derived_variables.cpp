/*
 * Builds data columns row by row. LinearCombination and MultiplicativeCombination treat rows
 * alike: one with a missing value keeps the missing code, while a single result that is not
 * finite, or a power GuardedPower refuses, gives up the whole column with nullopt. Missing values
 * are found by exact equality with the code, so a NaN code would match nothing.
 */
#include "num/recode/derived_variables.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tav {

// Rows count from 1 and both ends belong to the block: n = 4, first = 2, last = 3 gives 0, 1, 1,
// 0.
std::vector<double> BlockDummy(int n, int first, int last) {
  std::vector<double> d(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
  for (int t = 1; t <= n; ++t)
    if (t >= first && t <= last) d[static_cast<std::size_t>(t - 1)] = 1.0;
  return d;
}

bool HasMissingValues(std::span<const double> x, double missingCode) {
  for (const double v : x)
    if (v == missingCode) return true;
  return false;
}

MissingValueReplacements ReplaceMissingValues(std::span<const double> x, double missingCode) {
  MissingValueReplacements r;
  r.notMissing.reserve(x.size());
  r.missingIsZero.reserve(x.size());
  for (const double v : x) {
    const bool missing = v == missingCode;
    r.notMissing.push_back(missing ? 0.0 : 1.0);
    r.missingIsZero.push_back(missing ? 0.0 : v);
  }
  return r;
}

std::optional<double> GuardedPower(double p, double x) {
  // The bound of 32767 also keeps the later cast to int in range and the multiplication loop
  // short.
  const bool integer = std::abs(p) <= std::numeric_limits<int16_t>::max() && p == std::nearbyint(p);
  if (x == 0) {
    if (p <= 0) return std::nullopt;
    return 0.0;
  }
  if (x < 0 && !integer) return std::nullopt;
  if (p == 0) return 1.0;
  double r = 1;
  if (integer) {
    // A negative power inverts first: 2 to the power -3 is 0.5 * 0.5 * 0.5 = 0.125. The inverse of
    // a tiny x can overflow, hence the check that follows.
    const double y = p > 0 ? x : 1 / x;
    if (!std::isfinite(y)) return std::nullopt;
    for (int i = static_cast<int>(std::abs(p)); i > 0; --i) r *= y;
  } else if (std::abs(p) > std::numeric_limits<int16_t>::max()) {
    // A power beyond 16 bits is no power the combination takes, whole or not.
    return std::nullopt;
  } else {
    r = std::pow(x, p);
  }
  if (!std::isfinite(r)) return std::nullopt;
  return r;
}

namespace {

bool AnyMissing(const std::vector<std::span<const double>>& x, std::size_t t, double missingCode) {
  // A code of 0 switches the check off, so zeros count as data here.
  if (missingCode == 0) return false;
  for (const auto& column : x)
    if (column[t] == missingCode) return true;
  return false;
}

// The first column sets the row count; the others must be at least as long, as they are indexed
// without a check.
std::size_t Observations(const std::vector<std::span<const double>>& x) { return x.empty() ? 0 : x.front().size(); }

}  // namespace

std::optional<std::vector<double>> LinearCombination(const std::vector<std::span<const double>>& x,
                                                     std::span<const double> coefficients, double missingCode) {
  const std::size_t n = Observations(x);
  std::vector<double> y(n, missingCode);
  for (std::size_t t = 0; t < n; ++t) {
    if (AnyMissing(x, t, missingCode)) continue;
    double sum = 0;
    for (std::size_t j = 0; j < x.size(); ++j) sum = coefficients[j] * x[j][t] + sum;
    if (!std::isfinite(sum)) return std::nullopt;
    y[t] = sum;
  }
  return y;
}

std::optional<std::vector<double>> MultiplicativeCombination(const std::vector<std::span<const double>>& x,
                                                             std::span<const double> powers, double missingCode) {
  const std::size_t n = Observations(x);
  std::vector<double> y(n, missingCode);
  for (std::size_t t = 0; t < n; ++t) {
    if (AnyMissing(x, t, missingCode)) continue;
    double product = 1;
    for (std::size_t j = 0; j < x.size(); ++j) {
      const std::optional<double> power = GuardedPower(powers[j], x[j][t]);
      if (!power) return std::nullopt;
      product = *power * product;
    }
    // Factors that are finite one by one can still overflow together, such as 1e200 * 1e200.
    if (!std::isfinite(product)) return std::nullopt;
    y[t] = product;
  }
  return y;
}

}  // namespace tav
