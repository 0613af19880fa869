#pragma once
// The unit root tests against nonlinear trend stationarity: least-squares
// fits of the differences dz(t) = z(t) - z(t-1) over t = p+2..n on p lagged
// differences, a constant and m detrended Chebishev time polynomials of the
// effective sample (and, in the auxiliary regression, the lagged level in
// front), the Wald statistic of a subset of their coefficients, the table of
// asymptotic fractiles of the four statistics and the nonparametric
// statistic T-tilde. z(t) is z[t - 1] throughout.
#include <array>
#include <optional>
#include <vector>

namespace tav {

enum class DifferenceModel {
  Null,           // dz(t-1..t-p), 1
  NullWithTrend,  // dz(t-1..t-p), 1, P(., 1..m)
  Auxiliary,      // z(t-1), dz(t-1..t-p), 1, P(., 1..m)
};

struct [[nodiscard]] DifferenceFit {
  int observations = 0;           // N = n - p - 1
  int coefficients = 0;           // K
  std::vector<double> b;          // in the order of the regressors above
  std::vector<double> V;          // K x K, row by row: the inverse of (1/N) sum x x'
  double ssr = 0;                 // residual sum of squares
  double sst = 0;                 // sum of squares of dz about its mean
  std::vector<double> residuals;  // u(t) at index t - p - 2
  bool singular = true;           // nothing above but N and K holds a result
  double V_at(int i, int j) const { return V[static_cast<size_t>(i * coefficients + j)]; }
};
// p >= 0, m >= 0 (m is ignored by the null model). No observation, or a
// moment matrix whose regressors are dependent to within 1e-10, is singular.
DifferenceFit FitDifferenceModel(const std::vector<double>& z, int p, int m, DifferenceModel model);

// N b_S' (s2 V_SS)^-1 b_S for the 0-based coefficient indexes S of a fit;
// nothing when the fit or that matrix is singular or S is empty.
std::optional<double> SubsetWaldStatistic(const DifferenceFit& fit, const std::vector<int>& S, double s2);

// The statistics of the fractile table.
enum class NonlinearTrendStatistic { Am = 1, TValue = 2, Fm = 3, TTilde = 4 };
// Fractiles at 0.025, 0.05, 0.10, 0.90, 0.95 and 0.975 of the asymptotic
// null distribution of a statistic for m polynomials (1..20; T-tilde 3..20);
// nothing for any other m.
std::optional<std::array<double, 6>> AsymptoticFractiles(NonlinearTrendStatistic statistic, int m);

// T-tilde for m polynomials (3 <= m <= 20 and n - 1 >= 22 give a value);
// nothing when the boundary matrix is singular or the polynomials fit the
// series exactly.
std::optional<double> TTildeStatistic(const std::vector<double>& z, int m);

}  // namespace tav
