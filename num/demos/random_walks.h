#pragma once
// The random walks of the teaching demonstrations and what is computed from
// them: two independent Gaussian walks regressed on each other, and one
// walk turned into the finite-sample forms of the standard Wiener process,
// the Brownian bridge and the demeaned and detrended Wiener processes.
// The normal numbers come from the caller, so that a test repeats a run
// from a fixed seed and a program draws from its clock-seeded generator.
#include <functional>
#include <vector>

namespace tav {

using NormalSource = std::function<double()>;

// Two independent walks of n steps, Y(t) = Y(t-1) + U(t) and X(t) = X(t-1)
// + V(t) from Y(0) = X(0) = 0, indexed 0..n-1 for t = 1..n. All of U is
// drawn before V, as the demonstration has always drawn them.
struct GaussianWalks {
  std::vector<double> u, v, y, x;
};
GaussianWalks DrawGaussianWalks(int n, const NormalSource& normal);

// Y on 1 and X, and Y on X alone, by ordinary least squares. The
// estimates and the R-square are reported in single precision and the
// t-value without intercept likewise; the t-values with intercept keep
// double precision.
struct SpuriousFit {
  bool ok = false;  // false: the least-squares road refused the data (too few or collinear)
  double intercept = 0, slope = 0;
  double interceptT = 0, slopeT = 0;
  double rSquare = 0;
  double slopeAlone = 0, slopeAloneT = 0;
};
SpuriousFit FitSpuriousRegression(const std::vector<double>& y, const std::vector<double>& x);

// The largest absolute value over both series, in single precision: the
// bound of a plot that shows them on one scale symmetric about zero.
double MaxAbsOfPair(const std::vector<double>& a, const std::vector<double>& b);

enum class WienerPathKind { Standard = 1, Bridge = 2, Demeaned = 3, Detrended = 4 };

// The path w(0..n) at x = t/n from the increments e(1..n) (index 0..n-1),
// y(t) their partial sums:
//   Standard   y(t)/sqrt(n);
//   Bridge     the partial sums of e(t) - y(n)/n over sqrt(n), exactly 0 at both ends;
//   Demeaned   (y(t) - mean of y(1..n))/sqrt(n);
//   Detrended  (y(t) - alpha - beta t)/sqrt(n), alpha and beta from y(t) on 1 and t, t = 1..n.
// Empty for fewer than two increments, or when the trend fit fails.
std::vector<double> WienerPath(WienerPathKind kind, const std::vector<double>& increments);

}  // namespace tav
