#pragma once
// Johansen's maximum-likelihood analysis of the vector error-correction model
//   dY(t) = G(1) dY(t-1) + ... + G(p-1) dY(t-p+1) + a b' Y(t-p) + C d(t) + U(t)
// of k series: the residual moment matrices with the short-run part
// concentrated out, the generalized eigenproblem, the lambda-max and trace
// tests of the rank r, the estimates for a chosen r, the LR test of the
// restricted deterministic term, LR tests of linear restrictions on the
// cointegrating vectors, the estimates for given vectors and the VAR form in
// levels behind the innovation responses.
//
// Indexing from 0 throughout; matrices and variances divide by n, the number
// of observations used (the effective sample t = start + p .. end).
#include <Eigen/Core>
#include <array>
#include <optional>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/var/var_estimation.h"

namespace tav {

// The deterministic part. With restricted set, the intercept (with trend set:
// the trend) lies inside the cointegrating relations as a last row of b; the
// constant stays free beside a restricted trend. A trend counts 1 at the
// first observation used. Seasonal dummies (seasons 1..s-1; season s has
// none) are centred on their mean over the observations used.
struct JohansenDeterministics {
  bool restricted = false;
  bool trend = false;
  bool seasonal = false;
};

struct JohansenSpecification {
  Eigen::MatrixXd series;  // T x k, the chosen sample: row 0 is the first presample observation
  int order = 1;           // p >= 1; the first p rows serve only as lagged values
  JohansenDeterministics deterministics;
  int periodsPerYear = 1;  // s
  int firstSeason = 1;     // the season (1..s) of row 0
};

// Why a step refused or stopped.
enum class JohansenFailure {
  None,
  BadInput,            // fewer than 2 series, p < 1, non-finite data, a seasonal model with s < 2 ...
  TooFewObservations,  // n <= the regressors of an equation (short-run block + levels block)
  SingularShortRun,    // the moment matrix of the short-run regressors does not invert
  SingularResidual,    // Soo does not invert (a series constant over the sample, ...)
  SingularLevels,      // Skk is not positive definite
  EigenvalueAtOne,     // an eigenvalue of 1 or more: ln(1 - lambda) does not exist
  NoConvergence,       // the Jacobi routine ran out of sweeps
  SingularRegressors,  // the estimation's regressor moment matrix does not invert
  CollinearLevels,     // the levels are so nearly collinear that the eigenvalues keep no digit
};

// The seasonal dummies of seasons 1..s-1 at the observations used (n x s-1),
// centred on their mean there; no columns without seasonal dummies.
Eigen::MatrixXd JohansenCentredDummies(const JohansenSpecification& spec);

// Number of observations used, T - p (may be 0 or negative).
int JohansenSampleSize(const JohansenSpecification& spec);
// Regressors of the short-run block: (p-1)k lagged differences, s-1 dummies,
// the free deterministic terms.
int JohansenShortRunCount(const JohansenSpecification& spec);
// Those regressors at the observations used (n x JohansenShortRunCount):
// dY(t-l) for l = 1..p-1 (outer) and series j (inner), the free constant,
// the free trend, the centred dummies.
Eigen::MatrixXd JohansenShortRunRegressors(const JohansenSpecification& spec);

// The Hannan-Quinn and Schwarz criteria of the levels VAR of one order on
// its own sample, with the constant and the s-1 seasonal dummies (uncentred)
// when seasonal is set; never a trend, no cointegrating restriction. An
// order that leaves n <= kp + b observations is refused (InvalidInput).
VarOrderCriteria JohansenOrderCriteria(const JohansenSpecification& spec, int order);

struct [[nodiscard]] JohansenMoments {
  Eigen::MatrixXd skk;        // (k+g) x (k+g), g = 1 when restricted
  Eigen::MatrixXd skoSooSok;  // (k+g) x (k+g): Sko Soo^-1 Sok
  Eigen::MatrixXd soo;        // k x k
  Eigen::MatrixXd sok;        // k x (k+g)
  int n = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
};
JohansenMoments ComputeJohansenMoments(const JohansenSpecification& spec);

// The largest rounding of the eigenvalues (which lie in [0, 1]) that still
// leaves them a digit; beyond it the analysis refuses (CollinearLevels).
inline constexpr double kJohansenRoundingLimit = 1e-3;

struct [[nodiscard]] JohansenEigen {
  Eigen::VectorXd lambda;   // largest first
  Eigen::MatrixXd vectors;  // column j belongs to lambda(j), scaled so that its largest element is exactly 1
  // About how far each eigenvalue may be from the exact one: m epsilon
  // |S| |S^-1| of skk scaled to a unit diagonal (Frobenius norms), which
  // nearly collinear levels make large; infinite where S has no inverse.
  double rounding = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
};
// Solves skoSooSok x = lambda skk x, in the form scaled to a unit diagonal
// of skk, so that the result does not depend on the series' units; an
// eigenvalue within the rounding of the routine of 0 (16 m epsilon |P| |S^-1|
// of that form's pair) is 0, as the one a restricted term adds. Levels so
// nearly collinear that the rounding exceeds kJohansenRoundingLimit give
// NumericalIssue with CollinearLevels. NumericalIssue with EigenvalueAtOne when
// any eigenvalue is 1 or more (values and vectors are kept for display).
JohansenEigen SolveJohansenEigen(const Eigen::Ref<const Eigen::MatrixXd>& skk,
                                 const Eigen::Ref<const Eigen::MatrixXd>& skoSooSok);

// Critical values of the two tests at 20%, 10% and 5%, k - r = 1..5. Table 1:
// free intercept; 3: intercept restricted; 5: trend restricted. Seasonal
// dummies do not change the table.
enum class JohansenTest { LambdaMax, Trace };
int JohansenTableNumber(const JohansenDeterministics& d);
// Empty when the table or k - r is outside the shipped tables.
std::optional<std::array<double, 3>> JohansenCriticalValues(int table, JohansenTest test, int kMinusR);

struct JohansenTestRow {
  int r = 0;
  std::optional<double> statistic;  // none when an eigenvalue it needs is 1 or more
  std::array<double, 3> critical{};
  // At 20%, 10%, 5%: whether the statistic, in whole tenths rounded half to
  // even, exceeds the critical value in tenths.
  std::array<bool, 3> reject{};
};

struct [[nodiscard]] JohansenRankTests {
  int table = 1;
  std::vector<JohansenTestRow> lambdaMax;  // r = 0 .. k-1
  std::vector<JohansenTestRow> trace;      // r = k-1 .. 0, as printed
  // Suggestions at 10% (index 0) and 5% (index 1).
  std::array<int, 2> lambdaMaxSuggestion{};
  // The sequential procedure: the first r from 0 upward that is not rejected.
  std::array<int, 2> traceSuggestion{};
  // One more than the largest rejected r (the rule read from the top of the
  // table); differs from the sequential one when the rejections are not in a row.
  std::array<int, 2> traceTopDownSuggestion{};
  // The lambda-max and trace suggestions where they agree, at 10% first;
  // none when they disagree at both levels.
  std::optional<int> suggestedRank;
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
};
// Uses lambda(0..k-1) only (a restricted model has k + 1 eigenvalues).
// Statistics that need an eigenvalue of 1 or more are missing; the status is
// then NumericalIssue with EigenvalueAtOne and no suggestion is made.
JohansenRankTests ComputeJohansenRankTests(const Eigen::Ref<const Eigen::VectorXd>& lambda, int k, int n,
                                           const JohansenDeterministics& d);

// Divides every column by its first element of largest absolute value, so
// that element becomes exactly 1 and the direction is kept.
Eigen::MatrixXd StandardizeCointVectors(const Eigen::Ref<const Eigen::MatrixXd>& vectors);

// The VECM for given cointegrating vectors b ((k+g) x r), estimated by least
// squares equation by equation on the same regressors x(t), in this order:
// dY(t-l) for l = 1..p-1 (outer) and series j (inner); the r error-correction
// terms b' (Y(t-p)', det)'; the free deterministic terms: the constant (when
// not restricted), the trend (when not restricted), the s-1 centred dummies.
struct [[nodiscard]] VecmEstimate {
  std::vector<Eigen::MatrixXd> shortRun;  // G(1..p-1), k x k
  Eigen::MatrixXd alpha;                  // k x r
  Eigen::MatrixXd beta;                   // (k+g) x r, as given
  Eigen::MatrixXd deterministic;          // k x q, the free deterministic terms in the order above
  Eigen::MatrixXd omega;                  // k x k, (1/n) sum U U'
  Eigen::VectorXd tss, ssr;               // per equation, not divided by n
  Eigen::VectorXd theta;                  // K = k h, equation by equation in the order of x(t)
  Eigen::MatrixXd variance;               // K x K of sqrt(n)(theta - theta0): Omega kron M^-1; empty when not asked
  Eigen::MatrixXd residuals;              // n x k
  int regressors = 0;                     // h
  int n = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
};
VecmEstimate EstimateVecmGivenBeta(const JohansenSpecification& spec, const Eigen::Ref<const Eigen::MatrixXd>& beta,
                                   bool withVariance);

// The analysis for a chosen 0 < r < k: the eigenproblem of the specified
// model, its standardized vectors and estimates and, when the deterministic
// term is restricted, the same model without the restriction and the LR test
// of the restriction (df = k - r).
struct [[nodiscard]] VecmRankEstimation {
  int rank = 0;
  JohansenEigen eigen;                            // of the specified model
  VecmEstimate model;                             // b standardized, (k+g) x r
  std::optional<VecmEstimate> unrestrictedModel;  // restricted option only
  std::optional<JohansenEigen> unrestrictedEigen;
  double restrictionLR = 0;  // restricted option only
  int restrictionDf = 0;
  // (n/2) sum over i < r of ln(1 - lambda_i) of the model without the
  // restriction: the term the tests of restrictions on b compare with.
  double logLikTerm = 0;
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
};
VecmRankEstimation EstimateVecmForRank(const JohansenSpecification& spec, int rank);

// LR tests of linear restrictions on the cointegrating vectors, from the
// moment matrices of the model without deterministic restrictions (k x k)
// and its eigenvalues. H is k x s, 1 <= s < k, of full column rank.
//  s >= r: b = H phi, every vector in the space of H (phi s x r); df = r (k - s).
//          With s = r the space of the vectors is given whole.
//  s < r:  the known-vector form b = (H, psi): the s columns of H are
//          cointegrating vectors themselves, psi free; df = s (k - r).
// TooManyColumns: s >= k, which restricts nothing.
enum class BetaRestrictionForm { AllVectors, KnownVectors };
enum class BetaRestrictionRefusal { None, WrongRows, TooManyColumns, NoColumns, NotFullRank, NotFinite };
struct [[nodiscard]] BetaRestrictionTest {
  BetaRestrictionForm form = BetaRestrictionForm::AllVectors;
  BetaRestrictionRefusal refusal = BetaRestrictionRefusal::None;
  double lr = 0;
  int df = 0;
  Eigen::VectorXd restrictedLambda;  // the r eigenvalues of the restricted problems that enter the statistic
  NumericStatus status = NumericStatus::InvalidInput;
  JohansenFailure failure = JohansenFailure::BadInput;
};
BetaRestrictionTest TestBetaRestriction(const Eigen::Ref<const Eigen::MatrixXd>& skk,
                                        const Eigen::Ref<const Eigen::MatrixXd>& skoSooSok,
                                        const Eigen::Ref<const Eigen::VectorXd>& lambda, int n, int rank,
                                        const Eigen::Ref<const Eigen::MatrixXd>& H);

// The VAR form in levels Y(t) = F(1) Y(t-1) + ... + F(p) Y(t-p) + ... of an
// estimate: F(1) = I + G(1), F(l) = G(l) - G(l-1), F(p) = Pi - G(p-1), with
// Pi = a b' over the series rows of b (F(1) = I + Pi for p = 1).
std::vector<Eigen::MatrixXd> VecmLevelsLags(const VecmEstimate& estimate);

// The non-structural innovation responses R(h) = Phi(h) L, h = 0..horizon,
// L L' = Omega lower triangular; no standard errors.
struct [[nodiscard]] VecmResponses {
  Eigen::MatrixXd L;
  std::vector<Eigen::MatrixXd> response;  // R(h)(j, i): variable j, innovation i
  NumericStatus status = NumericStatus::InvalidInput;
};
VecmResponses VecmInnovationResponses(const VecmEstimate& estimate, int horizon);

}  // namespace tav
