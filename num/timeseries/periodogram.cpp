#include "num/timeseries/periodogram.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <unsupported/Eigen/FFT>
#include <vector>

#include "num/core/power_of_two_scale.h"

namespace tav {
namespace {

using Complex = std::complex<double>;

// The largest prime factor of n.
int LargestPrimeFactor(int n) {
  int largest = 1;
  for (int p = 2; static_cast<long>(p) * p <= n; ++p)
    while (n % p == 0) {
      largest = p;
      n /= p;
    }
  return std::max(largest, n);
}

// The transform of x by the chirp identity kt = (k^2 + t^2 - (k - t)^2) / 2,
// as a convolution of power-of-two length. The angles are reduced modulo 2n
// exactly in integers, so long series keep their precision.
std::vector<Complex> ChirpTransform(std::span<const double> x) {
  const long n = static_cast<long>(x.size());
  const double pi = 3.14159265358979323846;
  std::vector<Complex> w(static_cast<size_t>(n));
  for (long t = 0; t < n; ++t) {
    const long r = (t * t) % (2 * n);
    w[static_cast<size_t>(t)] = std::polar(1.0, -pi * static_cast<double>(r) / static_cast<double>(n));
  }
  size_t size = 1;
  while (size < static_cast<size_t>(2 * n - 1)) size <<= 1;
  std::vector<Complex> a(size, 0.0), b(size, 0.0);
  for (long t = 0; t < n; ++t) a[static_cast<size_t>(t)] = x[static_cast<size_t>(t)] * w[static_cast<size_t>(t)];
  b[0] = std::conj(w[0]);
  for (long t = 1; t < n; ++t)
    b[static_cast<size_t>(t)] = b[size - static_cast<size_t>(t)] = std::conj(w[static_cast<size_t>(t)]);
  Eigen::FFT<double> fft;
  std::vector<Complex> fa, fb, c;
  fft.fwd(fa, a);
  fft.fwd(fb, b);
  for (size_t i = 0; i < size; ++i) fa[i] *= fb[i];
  fft.inv(c, fa);
  std::vector<Complex> out(static_cast<size_t>(n));
  for (long k = 0; k < n; ++k) out[static_cast<size_t>(k)] = c[static_cast<size_t>(k)] * w[static_cast<size_t>(k)];
  return out;
}

}  // namespace

double GridPointRadius(int k, int n) { return 2.0 * (4.0 * std::atan(1.0)) * k / n; }

Eigen::VectorXd FourierPowers(std::span<const double> x, int top) {
  const int n = static_cast<int>(x.size());
  Eigen::VectorXd power = Eigen::VectorXd::Zero(top + 1);
  if (n == 0) return power;
  std::vector<Complex> f;
  // The mixed-radix transform is fast for small prime factors only.
  if (LargestPrimeFactor(n) <= 64) {
    Eigen::FFT<double> fft;
    std::vector<double> in(x.begin(), x.end());
    fft.fwd(f, in);
  } else {
    f = ChirpTransform(x);
  }
  for (int k = 0; k <= top && k < n; ++k) power(k) = std::norm(f[static_cast<size_t>(k)]);
  return power;
}

Periodogram ComputePeriodogram(std::span<const double> x, bool standardize) {
  Periodogram out;
  int n = static_cast<int>(x.size());
  if (n % 2 == 0) --n;
  if (n < 3) return out;
  const std::span<const double> used = x.first(static_cast<size_t>(n));
  if (!std::all_of(used.begin(), used.end(), [](double v) { return std::isfinite(v); })) {
    out.failure = PeriodogramFailure::NonFinite;
    return out;
  }
  out.n = n;
  out.m = (n - 1) / 2;
  // On the series scaled by a power of two: the squares of values near the
  // largest doubles would overflow, those near the smallest vanish, while the
  // standardized ordinates do not change with the scale.
  const int e = PowerOfTwoExponent(used);
  const std::vector<double> scaled = ScaledByPowerOfTwo(used, e);
  // Shifting t by one turns each sum by a phase only: the powers are those of t = 1..n.
  const Eigen::VectorXd raw = 2.0 * FourierPowers(scaled, out.m) / static_cast<double>(n);
  const double S = raw.tail(out.m).sum();
  out.raw = raw.unaryExpr([e](double v) { return std::ldexp(v, 2 * e); });
  out.S = std::ldexp(S, 2 * e);
  out.ordinate = out.raw;
  if (!standardize && !out.raw.allFinite()) {
    out.failure = PeriodogramFailure::TooLarge;
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  if (standardize) {
    if (out.m < 2) {
      out.failure = PeriodogramFailure::NeedsTwoOrdinates;
      return out;
    }
    const double m1 = out.m - 1;
    // Ordinates that are all zero, or all in one grid point, have no F scale.
    // Rounding leaves a constant series ordinates near 1e-30 of its mean's: none.
    const double tiny = 1e-13 * (raw(0) + S);
    if (!(S > tiny)) {
      out.failure = PeriodogramFailure::NoVariation;
      out.status = NumericStatus::NumericalIssue;
      return out;
    }
    out.ordinate(0) = m1 * raw(0) / S;
    for (int k = 1; k <= out.m; ++k) {
      const double rest = S - raw(k);
      if (!(rest > tiny)) {
        out.failure = PeriodogramFailure::NoVariation;
        out.status = NumericStatus::NumericalIssue;
        return out;
      }
      out.ordinate(k) = m1 * raw(k) / rest;
    }
  }
  out.status = NumericStatus::Success;
  out.failure = PeriodogramFailure::None;
  return out;
}

}  // namespace tav
