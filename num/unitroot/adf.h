#pragma once
// The augmented Dickey-Fuller regression of z(t) - z(t-1) on z(t-1), p
// lagged differences and, by type, nothing (1), an intercept (2) or an
// intercept and t (3), over t = p + 2..n (t the position in the series);
// the Wald tests that the lag width can be cut to q; and the information
// criteria of the regressions under the null hypothesis. Pure functions
// of the series, for the test's form and for simulations alike.
#include <span>
#include <vector>

namespace tav {

enum class AdfFailure {
  None,
  TooFewObservations,  // N = n - p - 1 is not above k = p + type
  Singular,            // the moment matrix cannot be inverted (a constant series, for one)
  ExactFit,            // no residual variance: the t-values do not exist
  EqualDifferences,    // all differences equal: R-square does not exist
};

struct [[nodiscard]] AdfRegression {
  AdfFailure failure = AdfFailure::None;
  int type = 0, p = 0;
  int k = 0;  // parameters, p + type
  int N = 0;  // observations, n - p - 1
  // Coefficients and t-values in the order a, b(1..p), intercept, trend.
  std::vector<double> b, t;
  std::vector<double> Mi;  // the inverse of the moment matrix (divided by N), k x k by rows
  double s2 = 0;           // SSR / (N - k)
  double r2 = 0;
  double tValue() const { return t.empty() ? 0.0 : t[0]; }
};

AdfRegression AdfTestRegression(std::span<const double> z, int type, int p);

// The largest lag width whose regression has more observations than
// parameters for n observations, or -1 when even p = 0 has not.
int AdfLargestLag(int n, int type);

// W = N b_R' (s2 Mi_RR)^-1 b_R for the lags q + 1..p (m = p - q of them);
// none when that matrix cannot be inverted.
struct [[nodiscard]] AdfWald {
  bool singular = false;
  double W = 0;
  int df = 0;
};
AdfWald AdfLagReductionWald(const AdfRegression& r, int q);

// The Akaike, Hannan-Quinn and Schwarz criteria of the regression of
// z(t) - z(t-1) on its q lags (and, for type 3, the drift), t = q + 2..n:
// ln s2 + 2k ln-terms / N. Not defined when that fit is singular or exact.
struct [[nodiscard]] AdfCriteria {
  bool defined = false;
  double ac = 0, hq = 0, sc = 0;
};
AdfCriteria AdfNullCriteria(std::span<const double> z, int type, int q);

}  // namespace tav
