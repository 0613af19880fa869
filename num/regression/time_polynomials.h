#pragma once
// Chebyshev time polynomials: cosine functions of time that capture a slowly
// changing, nonlinear trend, in their regular form and detrended (made
// orthogonal to the constant and the linear trend). Over t = 1..n each set
// is orthonormal under the inner product (1/n) sum over t.
#include <optional>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

// The value of pi the suite's polynomials are computed with (fifteen digits,
// slightly below the double nearest to pi); kept so that the columns agree
// digit for digit with the files other programs of the suite wrote.
inline constexpr double kChebishevPi = 3.14159265358979;

// The regular polynomial of order k at time t of n: 1 for k = 0, else
// sqrt(2) cos(k pi (t - 0.5) / n).
double ChebPolValue(double t, double k, double n);

// The detrending coefficients for series of length n and orders up to m,
// elements j = 1..M (M = trunc(m / 2) + 1) at index j - 1:
//   b(j): (1/n) sum over t of (t/n) ChebPolValue(t, 2j - 1, n), in closed form;
//   a(j): the mean square of t/n left after removing its mean and its
//         projections on the regular polynomials of orders 1, 3, ..., 2j - 3;
//   c(j), e(j): the constant and trend coefficients of the projection;
//   s(j): the norm of what remains, by which the polynomial is scaled.
// n below 2 (a(1) would be 0) or m below 0 gives InvalidInput and no elements.
struct [[nodiscard]] DetrendedChebishevCoefficients {
  double n = 0;
  int m = 0;
  std::vector<double> b, a, c, e, s;
  NumericStatus status = NumericStatus::InvalidInput;
};
DetrendedChebishevCoefficients ComputeDetrendedChebishevCoefficients(double n, int m);

// The detrended polynomial of order k at time t: 1 for k = 0, the
// standardized trend for k = 1, ChebPolValue(t, k - 1, n) for odd k (the
// regular polynomials of even order are already orthogonal to the trend),
// and for even k = 2h the regular polynomial of order 2h - 1 regressed on the
// constant, the trend and the regular polynomials of orders 1, 3, ...,
// 2h - 3, its residual scaled to mean square 1. An even k beyond the orders
// the coefficients were made for, or coefficients that are not valid, give NaN.
double DetrChebPolValue(double t, int k, const DetrendedChebishevCoefficients& coefficients);
// The same with coefficients made for this one call.
double DetrChebPolValue(double t, int k, double n, int m);

// Keeps the coefficients of the last (n, m) asked for, so that filling the
// columns of a model costs one cosine a value; a caller owns one for as long
// as it fills columns of the same length.
class DetrendedChebishevCache {
 public:
  const DetrendedChebishevCoefficients& coefficients(double n, int m);
  double value(double t, int k, double n, int m) { return DetrChebPolValue(t, k, coefficients(n, m)); }
  int fills() const { return fills_; }  // how often the coefficients were computed

 private:
  std::optional<DetrendedChebishevCoefficients> kept_;
  int fills_ = 0;
};

}  // namespace tav
