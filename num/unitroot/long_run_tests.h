#pragma once
// The unit root and stationarity tests built on a Newey-West long-run
// variance with Bartlett weights 1 - j/(m + 1): Phillips' test and the
// Phillips-Perron tests (types 1 to 3: no deterministic term, a constant,
// a constant and t), the KPSS tests (1 about a mean, 2 about a linear
// trend), and the Cauchy-type stationarity tests 1-4 and trend
// stationarity tests 5-6. Each gives no statistic where one of its
// denominators is zero. Pure functions, for the form and simulations alike.
#include <array>
#include <optional>
#include <span>

namespace tav {

// sum e(t)^2 + 2 sum_{j=1..m} (1 - j/(m+1)) sum_t e(t) e(t-j); lags of the
// length of e or more add nothing.
[[nodiscard]] double BartlettLongRunSum(std::span<const double> e, int m);

struct [[nodiscard]] PhillipsPerron {
  double z = 0;      // Z(alpha)
  double alpha = 0;  // the least-squares AR coefficient
};
// None for fewer than 3 observations, a singular regression or a series
// whose residuals vanish (the correction has nothing to estimate from).
[[nodiscard]] std::optional<PhillipsPerron> PhillipsPerronStatistic(std::span<const double> y, int type, int m);

// (A/n^2)/(L/n) in single precision; none when the residuals about the mean
// (type 1) or the trend (type 2) are all zero.
[[nodiscard]] std::optional<double> KpssStatistic(std::span<const double> y, int type, int m);

// Why tests 1-4 have no statistics for a series.
enum class CauchyLevelFailure {
  None,
  TooShort,       // fewer than 3 observations
  Constant,       // the lagged series does not vary
  ExactAr1,       // z(t) is exactly a + b z(t-1), as an exactly linear series is: no residual variance
  EqualHalfMean,  // the mean equals the mean of the first half: D = 0
  NotFinite,      // a statistic beyond the double range
};
struct [[nodiscard]] CauchyLevelResult {
  std::array<double, 4> T{};  // |N/d1| to |N/d4| when there is no failure
  CauchyLevelFailure failure = CauchyLevelFailure::None;
  explicit operator bool() const { return failure == CauchyLevelFailure::None; }
  const std::array<double, 4>& operator*() const { return T; }
};
// |N/d1| to |N/d4| of tests 1-4, or the reason there are none.
CauchyLevelResult CauchyLevelStatistics(std::span<const double> y, int m);
// |T5| and |T6|; none for n below 4, a singular quadratic trend fit or
// zero denominators.
[[nodiscard]] std::optional<std::array<double, 2>> CauchyTrendStatistics(std::span<const double> y);

}  // namespace tav
