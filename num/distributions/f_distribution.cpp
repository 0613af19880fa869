#include "num/distributions/f_distribution.h"

#include <cmath>

#include "num/distributions/critical_search.h"

namespace tav {
namespace {

// B is float or double; the sums below take the precision of their
// operands, as the method prescribes (a float plus a whole number stays a
// float).
template <class B>
double ContinuedFraction(float a, B b, float x, int* iterations) {
  const auto ab = a + b;
  const float a1 = a + 1;
  const double x_ = x;
  for (int limit = 100;; limit *= 2) {
    double am = 1, bm = 1, az = 1;
    double bz = 1 - static_cast<double>(ab) * x_ / a1;
    for (int n = 1; n <= limit; ++n) {
      const int e = n;
      const int t = 2 * n;
      const auto bMinusE = b - e;
      const float aPlusT = a + t;
      const float aMinus1PlusT = (a - 1) + t;
      const float aPlus1PlusT = a1 + t;
      const float aPlusE = a + e;
      const auto abPlusE = ab + e;
      double d = e * static_cast<double>(bMinusE) * x_ / (static_cast<double>(aPlusT) * aMinus1PlusT);
      const double ap = az + d * am;
      const double bp = bz + d * bm;
      d = -static_cast<double>(aPlusE) * static_cast<double>(abPlusE) * x_ /
          (static_cast<double>(aPlusT) * aPlus1PlusT);
      const double app = ap + d * az;
      const double bpp = bp + d * bz;
      const double ao = az;
      am = ap / bpp;
      bm = bp / bpp;
      az = app / bpp;
      bz = 1;
      // A NaN never meets the test; it cannot become a number again either.
      if (3e-7 * std::fabs(az) > std::fabs(az - ao) || std::isnan(az)) {
        if (iterations) *iterations = n;
        return az;
      }
    }
  }
}

template <class B>
double Beta(float a, B b, float x) {
  if (x < 0) return 0;
  if (x > 1) return 1;
  const auto ab = a + b;
  const float oneMinusX = 1 - x;
  double front = 0;
  if (x != 0 && x != 1)
    front = std::exp(LogGamma(static_cast<double>(ab)) - LogGamma(a) - LogGamma(static_cast<double>(b)) +
                     a * std::log(static_cast<double>(x)) + static_cast<double>(b) * std::log(oneMinusX));
  const float a1 = a + 1;
  const auto ab2 = ab + 2;
  if (x < static_cast<double>(a1) / static_cast<double>(ab2)) return front * ContinuedFraction(a, b, x, nullptr) / a;
  // The fraction at 1 - x with the shapes exchanged: the first shape is
  // then b, carried as a float as the second is.
  return 1 - front * ContinuedFraction(static_cast<float>(b), a, oneMinusX, nullptr) / static_cast<double>(b);
}

DistributionValue OkValue(double value, int iterations = 0) { return {value, NumericStatus::Success, iterations}; }

}  // namespace

double BetaContinuedFraction(float a, float b, float x, int* iterations) {
  return ContinuedFraction(a, b, x, iterations);
}
double BetaContinuedFraction(float a, double b, float x, int* iterations) {
  return ContinuedFraction(a, b, x, iterations);
}
double IncompleteBeta(float a, float b, float x) { return Beta(a, b, x); }
double IncompleteBeta(float a, double b, float x) { return Beta(a, b, x); }

DistributionValue FUpperPChecked(double x, int k, int m) {
  if (k < 1 || m < 1 || std::isnan(x)) return {};
  if (x < 1e-7) return OkValue(1);
  if (m > 500) return ChiSquareUpperPChecked(k * x, k);
  if (k > 500) return ChiSquareCDFChecked(m / x, m);
  const float xs = static_cast<float>(x);
  const float z = static_cast<float>(static_cast<double>(m) / (m + static_cast<double>(xs) * k));
  return OkValue(IncompleteBeta(static_cast<float>(m) / 2, static_cast<float>(k) / 2, z));
}

double FUpperP(double x, int k, int m) { return FUpperPChecked(x, k, m).value; }
double FCDF(double x, int k, int m) { return 1 - FUpperP(x, k, m); }

DistributionValue FCriticalChecked(int k, int m, double level) {
  if (k < 1 || m < 1 || !(level > 0 && level < 100)) return {};
  if (m > 500) {
    DistributionValue c = ChiSquareCriticalChecked(k, level);
    c.value /= k;
    return c;
  }
  // A tail that did not come out cleanly (k above 500 goes through the
  // incomplete gamma function) taints the critical value.
  NumericStatus status = NumericStatus::Success;
  DistributionValue r = SearchCriticalValue(level / 100, [&](double c) {
    const DistributionValue p = FUpperPChecked(c, k, m);
    if (p.status != NumericStatus::Success) status = p.status;
    return p.value;
  });
  if (r.status == NumericStatus::Success) r.status = status;
  return r;
}

double FCritical(int k, int m, double level) { return FCriticalChecked(k, m, level).value; }

}  // namespace tav
