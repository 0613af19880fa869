#pragma once
// Estimation of the structural model A u = C e (num/svar/structural_model.h)
// by maximum likelihood, and the variance of its coefficients by either
// method: from the symbolic solution and the variance of L (method 1), or
// from the scores of the likelihood at the estimate (method 2).
//
// The log-likelihood of the VAR errors under Var(u) = (B'B)^-1 is, in
// closed form over the n observations,
//   n [-(m/2) ln 2 pi + 0.5 ln det(B'B) - 0.5 trace(Var(u) B'B)],
// with Var(u) the VAR's error variance; no observation is visited.
#include <Eigen/Core>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "num/core/iteration_ending.h"
#include "num/core/numeric_status.h"
#include "num/optim/simplex_stopping_rules.h"
#include "num/svar/structural_model.h"

namespace tav {

struct SimplexProgress;

// The log-likelihood at the unknowns b; -1e30 when a free diagonal element
// of B is not above 0 (the search is steered back from there). A singular
// B'B counts with the determinant 1e-30.
double SvarLogLikelihood(const StructuralModel& model, std::span<const double> b, double n,
                         const Eigen::Ref<const Eigen::MatrixXd>& sigma);
// The largest absolute difference between the elements of B'B and of
// Var(u)^-1: how far the estimate is from solving the moment conditions.
double SvarMaxAbsDeviation(const StructuralModel& model, std::span<const double> b,
                           const Eigen::Ref<const Eigen::MatrixXd>& sigmaInverse);

// Start values where the symbolic solution is not at hand (fixed elements):
// the free elements of the lower triangle of L^-1 (B = L^-1 solves B'B =
// Var(u)^-1 for the recursive pattern), with the fixed elements left to the
// likelihood. Otherwise the start is MomentSolution::b.
Eigen::VectorXd SvarFallbackStart(const StructuralModel& model, const Eigen::Ref<const Eigen::MatrixXd>& sigma);

struct SvarSimplexSpecification {
  StructuralModel model;
  Eigen::MatrixXd sigma;  // Var(u) = L L'
  double n = 0;           // observations of the VAR errors
  Eigen::VectorXd start;  // K unknowns
  SimplexStoppingRules rules{1e-12, 5000};
  // The start simplex is drawn from this seed (recorded by the run log),
  // within 0.1 times the norm of the start point of it, and within 0.1 of it
  // when that norm is 0, so that a zero start still spans K dimensions.
  uint32_t seed = 1;
  int maxRestarts = 20;
};

struct SvarSimplexCallbacks {
  // best is minus the log-likelihood at the best vertex, whatever the
  // search minimises inside.
  std::function<void(const SimplexProgress&)> progress;  // may be empty
  std::function<bool()> interrupted;                     // may be empty
};

struct [[nodiscard]] SvarMlEstimate {
  Eigen::VectorXd b;           // K, the best point reached
  double logLikelihood = 0.0;  // at b
  double startLogLikelihood = 0.0;
  double maxAbsDeviation = 0.0;  // at b
  // Converged only when the simplex met its rule and a restart confirmed it;
  // an iteration limit, a flat simplex or an interruption say so here.
  IterationEnding ending = IterationEnding::InvalidInput;
  NumericStatus status = NumericStatus::InvalidInput;
  uint32_t seed = 0;
  int runs = 0;
  long evaluations = 0;
  double iterations = 0;  // of the last run
  bool converged() const { return ending == IterationEnding::Converged; }
};
// The restart sequence of the one simplex engine from spec.start, a free
// diagonal element there not above 0 replaced by 1/sqrt(Var(u)(i,i)) (the
// likelihood refuses it, and no start simplex would leave it). Once it has
// converged, a second sequence from its maximum with the distance from the
// unrestricted maximum taken off the objective settles the flat directions
// to the rule in absolute terms.
SvarMlEstimate EstimateSvarBySimplex(const SvarSimplexSpecification& spec, const SvarSimplexCallbacks& callbacks = {});

// ---- Variance of the structural coefficients ----

enum class StructuralVarianceFailure : uint8_t {
  None,
  SingularB,          // a diagonal element of B below 1e-30 at b or beside it
  SingularScores,     // the average outer product of the scores cannot be inverted
  NeedsFimlVariance,  // method 1 without the variance of L: after OLS or SUR
  SingularFactor,     // L L' singular at L or a perturbed L
  NotSolved,          // the symbolic system not solved at L, or beside it at six step sizes
  FixedElements,      // method 1 needs the symbolic solution, which fixed elements rule out
};

// theta = (a, c): the variance is of sqrt(n) times its estimation error.
// A diagonal element of V not above 0 has no t-value: its entry in tA or tC
// is NaN and nonpositive lists it (index into theta), so that no printer
// shows it as a result.
struct [[nodiscard]] StructuralVariance {
  StructuralCoefficients coefficients;
  Eigen::MatrixXd V;   // (nA + m) x (nA + m) over theta
  Eigen::MatrixXd VA;  // the leading nA x nA block
  Eigen::MatrixXd VC;  // the trailing m x m block
  Eigen::VectorXd tA, tC;
  std::vector<int> nonpositive;
  Eigen::MatrixXd varianceOfB;  // method 2: K x K, of sqrt(n)(b - beta)
  NumericStatus status = NumericStatus::InvalidInput;
  StructuralVarianceFailure failure = StructuralVarianceFailure::None;
};

// Method 2: the inverse of the average outer product of the per-observation
// scores at b (residuals n x m), then the delta method to theta.
StructuralVariance StructuralVarianceFromScores(const StructuralModel& model,
                                                const Eigen::Ref<const Eigen::VectorXd>& b,
                                                const Eigen::Ref<const Eigen::MatrixXd>& residuals);

// Method 1: the derivatives of the symbolic solution's theta with respect to
// the lower triangle of L, and W of sqrt(n) times that triangle's estimation
// error (FimlVarianceOfFactor; empty after OLS or SUR). progress gets the
// share of the elements of L done, 0 to 100.
StructuralVariance StructuralVarianceFromFactor(const StructuralModel& model, const MomentSystem& system,
                                                const Eigen::Ref<const Eigen::MatrixXd>& L,
                                                const Eigen::Ref<const Eigen::MatrixXd>& W, double n,
                                                const std::function<void(double)>& progress = {});

// ---- Variance of the nonzero elements of B^-1 ----

struct [[nodiscard]] BInverseVariance {
  Eigen::MatrixXd Binv;     // m x m
  Eigen::MatrixXi nonzero;  // 1 where B^-1 is not exactly 0
  // Of sqrt(n) times the estimation error of the nonzero elements of B^-1,
  // row by row.
  Eigen::MatrixXd V;
  // From the scores only: the sum of the observations' log-densities at
  // B^-1, with the constant -(m/2) ln 2 pi of each.
  double logLikelihood = 0.0;
  // NumericalIssue when a matrix on the way cannot be inverted (see each
  // function); nothing else is then filled in but Binv and nonzero.
  NumericStatus status = NumericStatus::InvalidInput;
};

// Method 1, after the VAR's likelihood estimate: the inverse of the average
// outer product of the per-observation scores of the Gaussian log-density
// -1/2 u(t)'(MM')^-1 u(t) - 1/2 ln det MM' in the nonzero elements of M =
// B^-1, by central differences (step kDerivativeRelativeStep times the
// element's size, at least a thousandth of the largest element's); residuals n x m. M is the
// same for every t, so each stepped MM' is inverted once and the densities
// of all observations follow from it. MM' singular (or its determinant not
// above 0) at M or a step beside it, or a singular outer product, gives
// NumericalIssue.
BInverseVariance BInverseVarianceFromScores(const Eigen::Ref<const Eigen::MatrixXd>& Binv,
                                            const Eigen::Ref<const Eigen::MatrixXd>& residuals);

// Method 2: the delta method from Var(b) of the likelihood estimate b, with
// the Jacobian of B^-1 in b by central differences (step kDerivativeRelativeStep
// times b(q)'s size, at least a thousandth of the largest element's); the
// variance is J Var(b) J'. B singular at b or a step beside it gives
// NumericalIssue.
BInverseVariance StructuralBInverseVariance(const StructuralModel& model, const Eigen::Ref<const Eigen::VectorXd>& b,
                                            const Eigen::Ref<const Eigen::MatrixXd>& varianceOfB);

}  // namespace tav
