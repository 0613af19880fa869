#pragma once
// The unit root tests against nonlinear trend stationarity: least-squares
// fits of the differences dz(t) = z(t) - z(t-1) over t = p+2..n on p lagged
// differences, a constant and m detrended Chebyshev time polynomials of the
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
  double V_at(int i, int j) const {
    return V[static_cast<size_t>(i) * static_cast<size_t>(coefficients) + static_cast<size_t>(j)];
  }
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

// The ADF tests and the nonparametric test of a unit root with drift
// against nonlinear trend stationarity for p lagged differences and m
// polynomials: the two null models with the Wald tests that the lag order
// and the number of polynomials can be lowered to j, the auxiliary
// regression and the four statistics.
enum class NonlinearTrendFailure {
  None,
  TooShort,  // fewer than 22 observations for the polynomials, or none left for the residual variance
  Singular,  // a fit's regressors are dependent
};
struct [[nodiscard]] NonlinearTrendTests {
  DifferenceFit null, trend, auxiliary;
  std::vector<std::optional<double>> lagWald;    // j = 0..p-1 (p >= 2): b(j+1) = .. = b(p) = 0
  std::vector<std::optional<double>> orderWald;  // j = 0..m-1: the last m - j polynomial coefficients are zero
  double tValue = 0;                             // of a in the auxiliary regression
  double phi1 = 1;                               // 1 - b(1) - .. - b(p)
  double am = 0;                                 // N a / |phi(1)|
  double fm = 0;                                 // F statistic of a and the m polynomial coefficients
  std::optional<double> tTilde;                  // for m >= 3
  NonlinearTrendFailure failure = NonlinearTrendFailure::None;
};
// wald false leaves out the Wald tests (as the simulated replications do).
NonlinearTrendTests RunNonlinearTrendTests(const std::vector<double>& z, int p, int m, bool wald = true);

// The largest p and, for a p, the largest m (from 2 to 20) that the tests
// serve for n observations; below 0 when none does.
int LargestNonlinearTrendLag(int n);
int LargestNonlinearTrendOrder(int n, int p);

// The lag order of the null model that an information criterion proposes
// (1 Akaike, 2 Hannan-Quinn, 3 Schwarz): the smallest p whose criterion
// value the next p exceeds. Nothing when the fit at some p fails before;
// the search stops at the largest p the tests serve.
std::optional<int> ProposedNullLagOrder(const std::vector<double>& z, int criterion);

}  // namespace tav
