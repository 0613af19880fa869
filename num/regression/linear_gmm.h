#pragma once
// Two-step GMM of a system of linear equations with zero restrictions,
// parameters shared by several coefficients and instruments chosen per
// equation, as the linear GMM program estimates it.
//
// The system. m equations Y(i) = sum over l of b(l) x(i,l) + u(i), where
// x(i,l) = sum over j of A(i,j,l) X(j) is the regressor that parameter l
// multiplies in equation i (A is the 0/1 parameter map over the pooled list
// of k regressors). Equation i has q(i) instruments Z(i,j) = X(idx(i,j)),
// and the M = q(1) + ... + q(m) moment conditions E[Z(i,j) u(i)] = 0 are
// ordered equation by equation. With s(a) = mean of Z(i,j) Y(i) and
// D(a,l) = mean of Z(i,j) x(i,l) over the n observations:
//   first step     b = (D'D)^-1 D's               (identity weighting)
//   weighting      S(a,a') = mean of Sigma(i,i') Z(i,j) Z(i',j'),  W = S^-1
//   weighted step  b = (D'WD)^-1 D'Ws,  V = (D'WD)^-1
//   J statistic    n gbar' W gbar with gbar = s - D b,  df = M - p.
// The residual covariance Sigma (divisor n, residuals not centred) may be
// restricted to a pooled panel (s2 I) or to a panel in first differences (a
// band with s2 on the diagonal and -s2/2 beside it), s2 the mean residual
// variance. A run (EstimateLinearGmm) starts from the first-step estimate
// and makes exactly two weighted steps, each with the Sigma of the estimate
// before it; the statistics it reports are taken at the final estimate, with
// the W of the second step.
//
// Sums run over the observations in their order, in doubles. S and D'WD
// are inverted by the suite's decimal Gauss-Jordan elimination (num/linalg/
// matrix_inversion.h), whose refusal is the "singular" verdict; D'D, whose
// condition is the square of D's, is formed in double-double and inverted
// as the regression moments are (num/regression/moment_inversion.h), so an
// identified but ill-conditioned system is not refused. The results text is
// text/regression/linear_gmm_text.h.
#include <Eigen/Core>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/regression/parameter_inference.h"

namespace tav {

// The observations used, one row each: those of the sample at which no Y and
// no regressor is missing (the caller drops the others).
struct LinearGmmSystem {
  Eigen::MatrixXd Y;  // n x m
  Eigen::MatrixXd X;  // n x k, the pooled regressors
  // One k x p matrix per equation: A(i,j,l) is parameterMap[i](j, l), 0 or 1.
  std::vector<Eigen::MatrixXi> parameterMap;
  // Per equation, the positions (1..k) of its instruments in moment order.
  std::vector<std::vector<int>> instruments;

  int n() const { return static_cast<int>(Y.rows()); }
  int m() const { return static_cast<int>(Y.cols()); }
  int k() const { return static_cast<int>(X.cols()); }
  int p() const { return parameterMap.empty() ? 0 : static_cast<int>(parameterMap.front().cols()); }
};

enum class PanelOption {
  Unrestricted,      // the error variance matrix as estimated
  FirstDifferences,  // fixed-effect panel with every variable in first differences
  Pooled,            // pooled panel
};

// Sizes that agree, 0/1 map entries, instrument positions in 1..k, finite
// values and at least one observation, parameter and instrument per equation.
bool IsValidSystem(const LinearGmmSystem& system);

// M, the number of moment conditions.
int MomentConditionCount(const LinearGmmSystem& system);

// True when every parameter multiplies exactly one regressor in every
// equation and no coefficient carries two parameters (the form of a panel
// model written as one equation per period): then the panel options apply.
bool ParametersCommonToAllEquations(const LinearGmmSystem& system);

struct [[nodiscard]] LinearGmmEstimate {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: the matrix to invert is singular
  Eigen::VectorXd b;                                   // p; empty unless Success
  Eigen::MatrixXd V;                                   // p x p, weighted step only: (D'WD)^-1
};

// The estimate with the identity weighting; a singular D'D means that the
// instruments do not identify the parameters.
LinearGmmEstimate EstimateFirstStep(const LinearGmmSystem& system);

struct [[nodiscard]] ResidualCovariance {
  NumericStatus status = NumericStatus::InvalidInput;
  int n = 0;
  Eigen::VectorXd rss, tss;  // m: sums of squared residuals and of squared deviations of Y from its mean
  Eigen::MatrixXd VY;        // m x m, covariance of the dependent variables (divisor n)
  Eigen::MatrixXd Sigma;     // m x m, residual covariance (divisor n), restricted by the panel option
};

ResidualCovariance ComputeResidualCovariance(const LinearGmmSystem& system, const Eigen::VectorXd& b,
                                             PanelOption panel);

// Restricts an m x m residual covariance as the panel option says (the
// unrestricted option returns it as it is).
Eigen::MatrixXd RestrictResidualCovariance(const Eigen::MatrixXd& sigma, PanelOption panel);

struct [[nodiscard]] WeightingMatrix {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: S is singular
  Eigen::MatrixXd S;                                   // M x M, the variance of the moments
  Eigen::MatrixXd W;                                   // S^-1 on success, else empty
};

WeightingMatrix ComputeWeightingMatrix(const LinearGmmSystem& system, const Eigen::MatrixXd& sigma);

// b = (D'WD)^-1 D'Ws and V = (D'WD)^-1, the variance matrix of
// sqrt(n)(b - true value) when W is the inverse of the moment variance.
LinearGmmEstimate EstimateWeightedGmm(const LinearGmmSystem& system, const Eigen::MatrixXd& W);

struct JTest {
  double J = 0;
  int df = 0;  // M - p; J is 0 when df is 0
};

JTest ComputeJTest(const LinearGmmSystem& system, const Eigen::VectorXd& b, const Eigen::MatrixXd& W);

enum class LinearGmmFailure {
  None,
  InvalidInput,         // IsValidSystem fails, or the start values are not p finite numbers
  SingularWeighting,    // S could not be inverted (in either step)
  SingularVariance,     // D'WD could not be inverted (in either step)
  NonPositiveVariance,  // a diagonal element of V is not positive: no t-value
};

struct [[nodiscard]] LinearGmmResult {
  NumericStatus status = NumericStatus::InvalidInput;
  LinearGmmFailure failure = LinearGmmFailure::InvalidInput;
  int failedStep = 0;  // 1 or 2: the weighted step that failed

  int n = 0, m = 0, p = 0, M = 0;
  Eigen::VectorXd b;             // p, final estimates
  Eigen::MatrixXd V;             // p x p
  Eigen::MatrixXd W;             // M x M, of the second step
  ResidualCovariance residuals;  // at the final estimate
  JTest j;

  // t-values and p-values (num/regression/parameter_inference.h).
  ParameterInference inference() const { return {b, V, static_cast<double>(n)}; }
  // 1 - Sigma(i,i) / VY(i,i), Sigma after the panel restriction; i from 0.
  double pseudoR2(int i) const;
};

// Two weighted steps from the start values (the first-step estimate), then
// the residual covariance and the J test at the final estimate.
LinearGmmResult EstimateLinearGmm(const LinearGmmSystem& system, const Eigen::VectorXd& start, PanelOption panel);

}  // namespace tav
