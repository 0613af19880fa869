#pragma once
// The periodogram of an odd number n = 2m + 1 of observations at the Fourier
// frequencies lambda_k = 2 pi k / n, k = 0..m: P_k = 2 (A_k^2 + B_k^2) / n
// with A_k and B_k the cosine and sine sums of x(t) cos(t lambda_k), t = 1..n
// (the mean is not removed, so P_0 = 2 (sum x)^2 / n), and its
// standardization p_0 = (m - 1) P_0 / S, p_k = (m - 1) P_k / (S - P_k) with
// S = P_1 + ... + P_m, which under Gaussian white noise is F(2, 2m - 2)
// distributed for k > 0 (F(1, 2m - 2) for k = 0 when the mean is zero).
//
// The sums are taken by the fast Fourier transform (any n, through the chirp
// transform when n has large prime factors), the same to rounding as the
// direct sums, on the series scaled by a power of two: the standardized
// ordinates of values near the ends of the double range are those of any
// other scale.
#include <Eigen/Core>
#include <span>

#include "num/core/numeric_status.h"

namespace tav {

enum class PeriodogramFailure {
  None,
  TooFewObservations,  // fewer than three usable (odd) observations: m < 1
  NeedsTwoOrdinates,   // a standardization with m < 2
  NoVariation,         // S = 0, or S = P_k: every ordinate from k = 1 on is zero but one
  NonFinite,
  TooLarge,  // an ordinate not standardized lies beyond the range of doubles
};

struct [[nodiscard]] Periodogram {
  int n = 0;                 // observations used (odd)
  int m = 0;                 // (n - 1) / 2
  Eigen::VectorXd raw;       // P_0..P_m; infinite where beyond the range of doubles
  Eigen::VectorXd ordinate;  // p_0..p_m: raw, or standardized when asked
  double S = 0.0;
  NumericStatus status = NumericStatus::InvalidInput;
  PeriodogramFailure failure = PeriodogramFailure::TooFewObservations;
};

// x: the series; an even count drops the last value. standardize: p as above.
Periodogram ComputePeriodogram(std::span<const double> x, bool standardize);

// |sum_{t=0..n-1} x(t) exp(-2 pi i k t / n)|^2 for k = 0..top (any n).
Eigen::VectorXd FourierPowers(std::span<const double> x, int top);

// The radius (frequency in radians) of grid point k of n observations.
double GridPointRadius(int k, int n);

}  // namespace tav
