#pragma once
// Estimation of a vector autoregression
//   z(t) = A(1) z(t-1) + ... + A(p) z(t-p) + B d(t) + u(t)
// whose lag matrices share one zero pattern: a zero at (i, j) removes every
// lag of series j from the equation of series i. Equation i then has
// k_i = p (ones in row i) + q regressors, in this order: for lag 1 to p,
// for series j = 1 to m allowed by the pattern, z_j(t - lag); then d(t).
// The coefficients of the system are numbered equation by equation in that
// order (K in all), as every file and text of the estimation numbers them.
//
// Two estimators: equation-wise least squares, with the joint variance of
// all K coefficients under the cross-equation correlation of the errors,
// and one step of feasible GLS on the whole system weighted by the error
// variance of the step before (given by its factor L). Repeating the second
// until L settles reaches the maximum likelihood estimate of the restricted
// VAR. Variances are those of sqrt(n) times the estimation error, and the
// error variance divides by n.
#include <Eigen/Core>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

struct VarSpecification {
  Eigen::MatrixXd series;         // T x m: the chosen sample of the m series, observation f in row 0
  Eigen::MatrixXd deterministic;  // (T - p) x q: d(t) at the observations used, f + p to l
  int order = 1;                  // p, at least 1
  Eigen::MatrixXi pattern;        // m x m of 0 and 1; empty means every lag is free
};

// The regression system: the dependent values and each equation's regressors
// at the n = T - p observations used.
struct VarSystem {
  Eigen::MatrixXd Y;               // n x m
  std::vector<Eigen::MatrixXd> X;  // m matrices, n x k_i

  int equations() const { return static_cast<int>(X.size()); }
  int observations() const { return static_cast<int>(Y.rows()); }
  int coefficientCount() const;  // K
  std::vector<int> regressorCounts() const;
};

struct [[nodiscard]] VarSystemResult {
  VarSystem system;
  // InvalidInput for an order below 1, a sample no longer than p, a
  // deterministic block of other length or a pattern of other shape or
  // values; the system is then empty.
  NumericStatus status = NumericStatus::InvalidInput;
};
VarSystemResult BuildVarSystem(const VarSpecification& spec);

// Which matrix stopped an estimate.
enum class VarEstimateFailure {
  None,
  SingularMoments,        // X'X of an equation (least squares) or of the weighted system (SUR)
  SingularFactor,         // the L a SUR step starts from
  NonpositiveVariance,    // a diagonal element of V not above 0 (SUR)
  SingularErrorVariance,  // the estimates exist, but Sigma has no factor L L'
};

struct [[nodiscard]] VarEstimate {
  Eigen::VectorXd b;          // K
  Eigen::MatrixXd V;          // K x K, of sqrt(n)(b - beta)
  Eigen::MatrixXd sigma;      // m x m, (1/n) sum u(t) u(t)'
  Eigen::MatrixXd L;          // lower triangular with L L' = sigma; empty when it does not exist
  Eigen::VectorXd rss, tss;   // per equation: sum of squared residuals, of squared deviations from the mean
  Eigen::MatrixXd residuals;  // n x m
  NumericStatus status = NumericStatus::InvalidInput;
  VarEstimateFailure failure = VarEstimateFailure::None;
  int failedAt = -1;  // the equation (least squares) or coefficient (SUR) that failed, from 0
};

// Least squares equation by equation. Success when every X'X inverts and
// sigma has its factor; with SingularErrorVariance b, V, sigma and the
// residuals are there but L is not.
VarEstimate EstimateVarOls(const VarSystem& system);
// One SUR step from the factor L of the previous step's error variance.
VarEstimate EstimateVarSurStep(const VarSystem& system, const Eigen::Ref<const Eigen::MatrixXd>& L);

// The largest absolute change of the elements on and below the diagonal
// between two factors: the measure by which the user sees SUR settle.
double FactorChange(const Eigen::Ref<const Eigen::MatrixXd>& before, const Eigen::Ref<const Eigen::MatrixXd>& after);

// The variance of the nonzero elements of L, theta = (L(1,1), L(2,1),
// L(2,2), L(3,1), ...), from the outer product of the numerical scores of
// the Gaussian log-likelihood of each observation, and the log-likelihood
// of the system. Each score is a central difference whose step is relative
// to the size of its element, so that series of small scale (growth rates
// near 0.01) keep their digits; a fourth-order difference keeps the
// truncation error below the rounding error.
enum class VarFimlFailure { None, SingularFactor, SingularScoreMoments };
struct [[nodiscard]] VarFimlVariance {
  Eigen::VectorXd theta;  // P = m(m + 1)/2
  Eigen::MatrixXd W;      // P x P, of sqrt(n)(theta - theta0): the inverse of (1/n) sum g(t) g(t)'
  double logLikelihood = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  VarFimlFailure failure = VarFimlFailure::None;
};
VarFimlVariance FimlVarianceOfFactor(const Eigen::Ref<const Eigen::MatrixXd>& residuals,
                                     const Eigen::Ref<const Eigen::MatrixXd>& L);
// n (-ln det L - m/2 - (m/2) ln 2 pi): the Gaussian log-likelihood at the
// error variance L L' of the residuals it was estimated from.
double VarLogLikelihood(double n, const Eigen::Ref<const Eigen::MatrixXd>& L);

// The information criteria of one order, the VAR fitted with every
// coefficient free (the pattern of spec is not used) on its own sample:
// ln det S + c N / n with N = m (m p + q) and c = 2, 2 ln ln n and ln n.
struct [[nodiscard]] VarOrderCriteria {
  int order = 0;
  int n = 0;
  double akaike = 0, hannanQuinn = 0, schwarz = 0;
  // NumericalIssue when an X'X or S is singular: the criteria do not exist.
  NumericStatus status = NumericStatus::InvalidInput;
  bool computed() const { return status == NumericStatus::Success; }
};
VarOrderCriteria ComputeVarOrderCriteria(const VarSpecification& spec);

// The orders at which each criterion is smallest among the orders whose
// criteria exist (the first of equal ones); 0 when none of them exists.
struct VarBestOrders {
  int akaike = 0, hannanQuinn = 0, schwarz = 0;
};
VarBestOrders BestVarOrders(std::span<const VarOrderCriteria> criteria);

}  // namespace tav
