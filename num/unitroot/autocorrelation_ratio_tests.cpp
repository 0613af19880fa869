/*
 * Computes two unit root statistics straight from sums over the series, and the critical values of
 * the second. HoacStatistic works on its own copy of the series, takes the lag length from
 * HoacLagLength, centres or detrends, and then forms the correlations at two neighbouring lags.
 * BreitungStatistic cleans its by-value argument in the same way and compares partial sums with
 * squares. Both measure what cleaning left against the size of the input before they report a
 * value.
 */
#include "num/unitroot/autocorrelation_ratio_tests.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav {
namespace {

// A NaN element is passed over, because std::max keeps its first argument when the comparison
// fails. A vector of NaN alone thus gives 0, and NothingLeft then reports a series whose mean
// became NaN as having nothing left.
double LargestMagnitude(const std::vector<double>& x) {
  double m = 0;
  for (const double v : x) m = std::max(m, std::fabs(v));
  return m;
}

// Demeaning or detrending a constant or exactly linear series leaves only
// rounding noise, which must not pass for variation.
bool NothingLeft(const std::vector<double>& before, const std::vector<double>& after) {
  return LargestMagnitude(after) <= 1e-12 * LargestMagnitude(before);
}

}  // namespace

// The time index is centred on m0, so the slope needs no correction for the mean. For x = {1, 3,
// 5}, m0 = 2, sxy = 4 and sxx = 2 give b = 2 and a = 3 - 4 = -1, and all residuals are 0.
void DetrendSeries(std::vector<double>& x) {
  const size_t n = x.size();
  // With one value sxx would be 0 and the slope 0/0.
  if (n < 2) return;
  const double m0 = (static_cast<double>(n) + 1) / 2;
  double sxy = 0, sxx = 0, sum = 0;
  for (size_t t = 1; t <= n; ++t) {
    const double d = static_cast<double>(t) - m0;
    sxy += d * x[t - 1];
    sxx += d * d;
    sum += x[t - 1];
  }
  const double b = sxy / sxx;
  const double a = sum / static_cast<double>(n) - b * m0;
  for (size_t t = 1; t <= n; ++t) x[t - 1] -= a + b * static_cast<double>(t);
}

bool HoacParametersValid(const HoacParameters& p) {
  return p.mu > 0 && p.alpha > 0 && p.delta > 0 && p.delta < 1 && std::isfinite(p.mu) && std::isfinite(p.alpha);
}

double HoacExponent(const HoacParameters& p) { return p.delta * p.mu / (3 * p.mu + 2); }

// With the default parameters the exponent is 0.5 * 2 / 8 = 0.125. For n = 100 that gives 5 *
// 1.778 = 8.89, so the lag is 1 + 8 = 9. The cap comes before the cast because converting a double
// outside the range of int is undefined; it also leaves room for the p + 2 in HoacStatistic.
int HoacLagLength(int n, const HoacParameters& p) {
  const double lag = 1 + std::floor(p.alpha * std::pow(static_cast<double>(n), HoacExponent(p)));
  return lag > 1e9 ? 1000000000 : static_cast<int>(lag);
}

HoacResult HoacStatistic(const std::vector<double>& z, int i, int j, const HoacParameters& parameters, bool detrend) {
  HoacResult result;
  const int n = static_cast<int>(z.size());
  const int p = HoacLagLength(n, parameters);
  if (n < p + 2) {
    result.failure = HoacFailure::TooShort;
    return result;
  }
  std::vector<double> x = z;
  if (detrend) DetrendSeries(x);
  double mean = 0;
  for (const double v : x) mean += v;
  mean /= n;
  for (double& v : x) v -= mean;
  if (NothingLeft(z, x)) {
    result.failure = HoacFailure::Degenerate;
    return result;
  }
  // x(t) is x[t - 1].
  double s0 = 0, s1 = 0, a = 0, d = 0;
  for (int t = 1; t <= n; ++t) s0 += x[t - 1] * x[t - 1];
  for (int t = 1; t <= n - p; ++t) s1 += x[t - 1] * x[t - 1];
  // Lag p + 1 pairs x(t) with x(1..n-p-1), one value fewer than lag p, so the last square is taken
  // off again.
  const double s2 = s1 - x[n - p - 1] * x[n - p - 1];
  for (int t = p + 1; t <= n; ++t) a += x[t - 1] * x[t - p - 1];
  for (int t = p + 2; t <= n; ++t) d += x[t - 1] * x[t - p - 2];
  if (s0 == 0 || s1 == 0 || s2 == 0) {
    result.failure = HoacFailure::Degenerate;
    return result;
  }
  // Index 0 holds kind 1 and index 1 holds kind 2; an i or j other than 1 selects kind 2.
  const std::array<double, 2> rp{a / s1, a / s0};
  const std::array<double, 2> rp1{d / s2, d / s0};
  const double rjp = rp[j == 1 ? 0 : 1];
  if (rjp == 1) {
    result.failure = HoacFailure::Degenerate;
    return result;
  }
  // The test above keeps this divisor from being 0. The sign of c matters because a power of a
  // negative number with a fractional mu is NaN.
  const double c = p * (rp1[j == 1 ? 0 : 1] - rjp) / (rjp - 1);
  if (c > 0) {
    result.value = n * (rp[i == 1 ? 0 : 1] - 1) / (p * std::pow(c, parameters.mu));
  } else {
    // The cast comes first so that the product is formed in double; n * n in int overflows from n
    // = 46341.
    result.value = -static_cast<double>(n) * n;
    result.fallback = true;
  }
  // A tiny positive c can make the power underflow to 0, which ends here as an infinite value.
  if (!std::isfinite(result.value)) result.failure = HoacFailure::Degenerate;
  return result;
}

std::optional<double> BreitungStatistic(std::vector<double> y, int type) {
  const size_t n = y.size();
  if (n < 2 || type < 1 || type > 3) return std::nullopt;
  const double before = LargestMagnitude(y);
  if (type == 3) {
    DetrendSeries(y);
  } else if (type == 2) {
    double mean = 0;
    for (const double v : y) mean += v;
    mean /= static_cast<double>(n);
    for (double& v : y) v -= mean;
  }
  double partial = 0, sumPartial2 = 0, sumY2 = 0;
  for (const double v : y) {
    partial += v;
    sumPartial2 += partial * partial;
    sumY2 += v * v;
  }
  const double nn = static_cast<double>(n);
  // For y = {1, -1} and type 1 the partial sums are 1 and 0, so the value is (1/4) / 2 = 0.125. A
  // zero sumY2 gives a NaN that the next line discards.
  const double value = (sumPartial2 / (nn * nn)) / sumY2;
  if (sumY2 == 0 || LargestMagnitude(y) <= 1e-12 * before || !std::isfinite(value)) return std::nullopt;
  return value;
}

CriticalPair BreitungCriticalValues(int type, int n) {
  // Breitung's published values where the simulation in
  // tests/reference/unitroot/nonparametric/table_check.py agrees with them
  // within three Monte Carlo errors, the simulated ones elsewhere.
  static constexpr double kFive[3][3] = {
      {0.02063, 0.02083, 0.01986}, {0.01004, 0.01003, 0.00998}, {0.00342, 0.00344, 0.00345}};
  static constexpr double kTen[3][3] = {
      {0.02998, 0.03036, 0.02920}, {0.01435, 0.01433, 0.01417}, {0.00443, 0.00442, 0.00439}};
  if (type < 1 || type > 3) return {};
  const double* five = kFive[type - 1];
  const double* ten = kTen[type - 1];
  if (n <= 100) return {five[0], ten[0]};
  if (n >= 500) return {five[2], ten[2]};
  const auto round5 = [](double v) { return std::round(v * 1e5) / 1e5; };
  const int lo = n < 250 ? 0 : 1;
  // h is the weight of the smaller tabulated size. For n = 200 and type 1, h = 1/3 and the 5%
  // value is 0.02063/3 + 2 * 0.02083/3 = 0.02076. Sizes outside 100..500 have already returned the
  // nearest column, so h stays between 0 and 1.
  const double h = n < 250 ? 1 - (n - 100) / 150.0 : 1 - (n - 250) / 250.0;
  return {round5(h * five[lo] + (1 - h) * five[lo + 1]), round5(h * ten[lo] + (1 - h) * ten[lo + 1])};
}

}  // namespace tav
