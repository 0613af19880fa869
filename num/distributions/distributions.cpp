#include "num/distributions/distributions.h"

#include "num/core/not_a_number.h"
#include "num/distributions/critical_search.h"
#include "num/distributions/special_function_policy.h"

#include <boost/math/special_functions/gamma.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav {
namespace {

constexpr double kSqrtTwoPi = 2.506628274631;  // the suite's constant, fewer digits than the true value
constexpr double kNormalTolerance = 1e-15;
constexpr double kUpperClip = 0.999999999999999;
constexpr double kGammaTolerance = 3e-7;

// Neither series needs anything like this many terms; the bound only keeps a
// loop finite should the arithmetic produce something unforeseen.
constexpr int kSeriesGuard = 2000;

DistributionValue Ok(double value, int iterations = 0) { return {value, NumericStatus::Success, iterations}; }
DistributionValue Invalid(double value = kNaN) { return {value, NumericStatus::InvalidInput, 0}; }

// Phi(b) for 0 < b < 5 by the Taylor series of the integral of exp(-t^2/2).
// The k = 0 term is taken as 1 outright: for b so small that b^2/2
// underflows, L is -inf and 0 * L would be NaN.
double NormalPowerSeries(double b, int& terms) {
  const double L = std::log(b * b / 2);
  double logFactorial = 0;
  double S = 0;
  double previous = 0.5;
  double P = 0.5;
  for (int k = 0; k < kSeriesGuard; ++k) {
    if (k > 0) logFactorial += std::log(static_cast<double>(k));
    const double exponent = (k == 0 ? 0.0 : k * L) - logFactorial - std::log(2.0 * k + 1);
    const double term = std::exp(exponent);
    S += (k % 2 == 0) ? term : -term;
    P = S * b / kSqrtTwoPi + 0.5;
    terms = k + 1;
    if (std::fabs(P - previous) <= kNormalTolerance) break;
    previous = P;
  }
  return P;
}

// Upper tail Q(b) for b >= 5 by the divergent asymptotic series. Returns
// false when the partial sums turn non-positive before two of them agree to
// the tolerance: the terms then grow again before they get small enough, and
// no partial sum is usable.
bool NormalTailSeries(double b, double& Q, int& terms) {
  const double F = std::exp(-b * b / 2) / (b * b * kSqrtTwoPi);
  const double logB = std::log(b);
  double G = b;
  double logOddFactorial = 0;
  double previous = 0.5;
  for (int k = 0; k < kSeriesGuard; ++k) {
    logOddFactorial += std::log(2.0 * k + 1);
    const double term = std::exp(logOddFactorial - (2.0 * k + 1) * logB);
    G -= (k % 2 == 0) ? term : -term;
    terms = k + 1;
    const double current = G * F;
    if (!(current > 0)) {
      Q = previous;
      return false;
    }
    if (std::fabs(current - previous) <= kNormalTolerance) {
      Q = current;
      return true;
    }
    previous = current;
  }
  Q = previous;
  return false;
}

// ln Gamma(1 + y) by the Lanczos series, y >= 0.
double LanczosLogGammaOnePlus(double y) {
  static constexpr double kCoefficients[6] = {76.18009173,  -86.50532033,  24.01409822,
                                              -1.231739516, 0.00120858003, -0.00000536382};
  const double t = y + 5.5;
  const double u = (y + 0.5) * std::log(t) - t;
  double ser = 1;
  for (double c : kCoefficients) {
    y += 1;
    ser += c / y;
  }
  return std::log(2.50662827465 * ser) + u;
}

// Either tail of chi-square(df) at x, each computed directly so that a small
// upper tail keeps its digits instead of being 1 less a number near 1.
DistributionValue ChiSquareTail(double x, int df, bool upper) {
  if (std::isnan(x) || df < 0) return Invalid();
  double lower;
  if (df == 0) {
    lower = x > 0 ? 1 : 0;
  } else if (x <= 0) {
    lower = 0;
  } else if (std::isinf(x)) {
    lower = 1;
  } else {
    // Each function is good to its last bits where it is small; a tail near 1
    // is 1 less the other one, then below one half.
    const SpecialFunctionPolicy policy;
    const double a = df / 2.0;
    double value = upper ? boost::math::gamma_q(a, x / 2, policy) : boost::math::gamma_p(a, x / 2, policy);
    if (value > 0.5)
      value = 1 - (upper ? boost::math::gamma_p(a, x / 2, policy) : boost::math::gamma_q(a, x / 2, policy));
    if (std::isnan(value)) return {value, NumericStatus::NumericalIssue, 0};
    return Ok(value);
  }
  return Ok(upper ? 1 - lower : lower);
}

bool IsHalfWhole(double x) { return std::isfinite(x) && std::floor(2 * x) == 2 * x; }

}  // namespace

DistributionValue NormalCDFChecked(double x) {
  if (std::isnan(x)) return Invalid();
  if (x > 10) return Ok(1);
  if (x < -10) return Ok(0);
  const double b = std::fabs(x);
  if (b == 0) return Ok(0.5);

  int terms = 0;
  double result;
  if (b < 5) {
    const double P = NormalPowerSeries(b, terms);
    result = x > 0 ? P : 1 - P;
  } else {
    double Q;
    if (!NormalTailSeries(b, Q, terms)) Q = 0.5 * std::erfc(b / std::numbers::sqrt2);
    result = x > 0 ? 1 - Q : Q;
  }
  if (result >= 1) result = kUpperClip;
  if (!(result > 0)) result = kNormalTolerance;
  return Ok(result, terms);
}

double NormalCDF(double x) { return NormalCDFChecked(x).value; }

double NormalTwoSidedP(double x) { return 2 - 2 * NormalCDF(std::fabs(x)); }

DistributionValue ChiSquareCDFChecked(double x, int df) { return ChiSquareTail(x, df, false); }

double ChiSquareCDF(double x, int df) { return ChiSquareCDFChecked(x, df).value; }

DistributionValue ChiSquareUpperPChecked(double x, int df) { return ChiSquareTail(x, df, true); }

double ChiSquareUpperP(double x, int df) { return ChiSquareUpperPChecked(x, df).value; }

DistributionValue ChiSquareCriticalChecked(int df, double level) {
  if (df < 1 || !(level > 0 && level < 100)) return Invalid();
  // An upper tail that did not come out cleanly taints the critical value.
  NumericStatus status = NumericStatus::Success;
  DistributionValue r = SearchCriticalValue(level / 100, [&](double x) {
    const DistributionValue p = ChiSquareUpperPChecked(x, df);
    if (p.status != NumericStatus::Success) status = p.status;
    return p.value;
  });
  if (r.status == NumericStatus::Success) r.status = status;
  return r;
}

double ChiSquareCritical(int df, double level) { return ChiSquareCriticalChecked(df, level).value; }

DistributionValue IncompleteGammaChecked(double a, double x, IncompleteGammaOptions options) {
  if (std::isnan(a) || std::isnan(x)) return Invalid();
  if (x <= 0) return Ok(0);
  if (a <= 0) return Invalid(-1);
  if (std::isinf(a)) return Invalid();
  if (std::isinf(x)) return Ok(1);

  // Twenty restarts already allow 1e8 iterations, more than any a a test
  // statistic brings; the clamp keeps the budget within an int.
  const int restarts = std::clamp(options.maxRestarts, 0, 20);
  int budget = 100;
  int iterations = 0;
  double last = kNaN;
  for (int attempt = 0; attempt <= restarts; ++attempt, budget *= 2) {
    const double gln = LogGamma(a);
    if (x < a - 1) {
      double ap = a;
      double del = 1 / a;
      double sum = del;
      for (int n = 1; n <= budget; ++n) {
        ++iterations;
        ap += 1;
        del = x * del / ap;
        sum += del;
        last = sum * std::exp(a * std::log(x) - x - gln);
        if (std::fabs(del) < std::fabs(sum) * kGammaTolerance) return Ok(last, iterations);
      }
    } else {
      double gold = 0, a0 = 1, a1 = x, b0 = 0, b1 = 1, fac = 1;
      for (int n = 1; n <= budget; ++n) {
        ++iterations;
        const double ana = n - a;
        a0 = (a0 * ana + a1) * fac;
        b0 = (b0 * ana + b1) * fac;
        const double anf = n * fac;
        a1 = x * a0 + a1 * anf;
        b1 = x * b0 + anf * b1;
        if (a1 != 0) {
          fac = 1 / a1;
          const double g = fac * b1;
          last = 1 - std::exp(a * std::log(x) - x - gln) * g;
          if (std::fabs((g - gold) / g) < kGammaTolerance) return Ok(last, iterations);
          gold = g;
        }
      }
    }
  }
  return {last, NumericStatus::NoConvergence, iterations};
}

double IncompleteGamma(double a, double x) { return IncompleteGammaChecked(a, x).value; }

double LogGamma(double x) {
  if (!(x > 0)) return kNaN;
  if (std::isinf(x)) return x;
  if (IsHalfWhole(x)) return LogGammaHalfInteger(x);
  if (x > 1) return LanczosLogGammaOnePlus(x - 1);
  const double pi = 4 * std::atan(1.0);
  const double w = 1 - x;
  return std::log(pi * w) - LanczosLogGammaOnePlus(w) - std::log(std::sin(pi * w));
}

double LogGammaHalfInteger(double x) {
  if (!(x > 0) || !IsHalfWhole(x)) return kNaN;
  // The sum costs one logarithm per unit of x; far beyond any degrees of
  // freedom a test has, the library's lgamma gives the same value (to
  // rounding, which the long sum would no longer reach) without the wait.
  if (x > 1e6) return std::lgamma(x);
  if (x == std::floor(x)) {
    double r = 0;
    for (double i = 2; i <= x; i += 1) r += std::log(i - 1);
    return r;
  }
  double r = std::log(4 * std::atan(1.0)) / 2;
  for (double i = 1.5; i <= x; i += 1) r += std::log(i - 1);
  return r;
}

}  // namespace tav
