#pragma once
// Heckman's sample selection model: an outcome equation y = b'x + u1 whose
// y is seen only where the selection equation c'z + u2 is positive, with
// (u1, u2) jointly normal, Var(u2) = 1, sd(u1) = s and correlation r.
//
// The pieces the selection program runs in turn: the probit of the
// selection dummy on z (the one probit of the suite, num/discrete, by the
// one Newton driver), the two-step estimates (least squares of y on x and
// the inverse Mills ratio over the selected observations, which give the
// start values of the full likelihood), the log-likelihood of the whole
// model, its per-observation scores and the inverse of their average outer
// product, the variance matrix of sqrt(n) times the estimation error.
//
// Every log-probability is formed as ln Phi by LogNormalCdf and every Mills
// ratio as exp(ln phi - ln Phi), so an index far in either tail gives a
// finite term (large and negative where the data contradict the
// parameters) and never ln 0 or 0 / 0.
//
// The parameter vector, and every vector and matrix over the parameters,
// holds b(1..kx), c(1..kz), r, s in this order.
#include <Eigen/Core>
#include <functional>

#include "num/core/numeric_status.h"
#include "num/discrete/discrete_models.h"
#include "num/nonlinear/nonlinear_estimate.h"
#include "num/optim/nelder_mead.h"

namespace tav {

struct SelectionData {
  Eigen::VectorXd y;  // n: the outcome; read only where d is 1
  Eigen::VectorXd d;  // n: the selection dummy, 0 or 1
  Eigen::MatrixXd X;  // n x kx: the outcome equation's terms
  Eigen::MatrixXd Z;  // n x kz: the selection equation's terms
  int n() const { return static_cast<int>(d.size()); }
  int kx() const { return static_cast<int>(X.cols()); }
  int kz() const { return static_cast<int>(Z.cols()); }
  int selectedCount() const;
  // Sizes agree and kx, kz are at least 1 (n may be 0).
  bool consistent() const;
};

struct SelectionParameters {
  Eigen::VectorXd b, c;
  double r = 0.0, s = 1.0;
};

Eigen::VectorXd PackSelectionParameters(const SelectionParameters& p);
// Splits theta of kx + kz + 2 values.
SelectionParameters UnpackSelectionParameters(const Eigen::VectorXd& theta, int kx, int kz);

// --- Probit first step -------------------------------------------------------

struct SelectionProbitInputs {
  double tolerance = 1e-4;
  int maxIterations = 10;
  std::function<void(const NewtonProgress&)> progress;
  std::function<bool()> cancelled;
};

enum class SelectionFailure {
  None,
  EmptySample,         // n = 0
  NoSelected,          // no observation with d = 1
  InvalidInput,        // sizes disagree, no terms
  SingularMatrix,      // a Newton step's Hessian, or -H at the end, cannot be inverted
  EvaluationFailed,    // the probit likelihood could not be formed
  Cancelled,           // the user stopped the iteration
  SingularMoments,     // two-step: the moment matrix of x and the Mills ratio
  NonPositiveVariance  // two-step: the estimate of Var(u1) is not above 0
};

// The probit of d on Z from c = 0; the iteration limit gives NoConvergence
// with the estimates of the last step (never reported as converged).
DiscreteEstimate EstimateSelectionProbit(const SelectionData& data, const SelectionProbitInputs& in);

// --- Two-step estimates --------------------------------------------------------

struct [[nodiscard]] TwoStepEstimate {
  NumericStatus status = NumericStatus::InvalidInput;
  SelectionFailure failure = SelectionFailure::InvalidInput;
  Eigen::VectorXd b;        // kx
  double lambdaCoef = 0.0;  // the coefficient of the inverse Mills ratio
  double variance = 0.0;    // the two-step estimate of Var(u1)
  double s = 0.0;           // its square root, the start value of s
  double r = 0.0;           // the start value of r: 0
  int selected = 0;
  Eigen::MatrixXd moments;  // (kx + 1) square, averaged over the selected observations
};

TwoStepEstimate EstimateTwoStep(const SelectionData& data, const Eigen::VectorXd& c);

// --- Full likelihood ---------------------------------------------------------

// The log-likelihood, a sum over the observations; 0 for n = 0. Needs
// |r| < 1 and s > 0: outside that it returns -inf, which the simplex
// objective refuses.
double SelectionLogLikelihood(const SelectionData& data, const SelectionParameters& p);

// The score of observation t (from 0), kx + kz + 2 values.
Eigen::VectorXd SelectionScore(const SelectionData& data, int t, const SelectionParameters& p);

struct [[nodiscard]] SelectionInformation {
  NumericStatus status = NumericStatus::InvalidInput;
  Eigen::MatrixXd J;  // (1/n) sum g_t g_t'
  Eigen::MatrixXd V;  // its inverse: the variance matrix of sqrt(n)(theta - theta0); empty when singular
};

// The average outer product of the scores and its inverse by the decimal
// Gauss-Jordan routine; NumericalIssue when J is singular.
SelectionInformation SelectionInformationInverse(const SelectionData& data, const SelectionParameters& p);

// --- Bounds of the simplex ---------------------------------------------------

inline constexpr double kSelectionCoefficientSpan = 1000.0;
inline constexpr double kSelectionCorrelationBound = 0.999999;

struct SelectionBounds {
  Eigen::VectorXd lower, upper;
};
// b and c: the start value -+ 1000; r: -+0.999999; s: s0 / 1000 and 100 s0.
SelectionBounds SelectionStartBounds(const Eigen::VectorXd& start, int kx, int kz);
// Where a solution lies on a bound that was made from the start values
// (b, c and s, not r), that bound is moved out so that the solution lies
// in the middle of the new interval's reach: b and c by ten times the old
// span, s down by 1000 or up by 100 again. Returns false when no bound
// needed to move.
// `sides`: where the solution lies against the bounds (SimplexBoundSides).
bool WidenSelectionBounds(SelectionBounds& bounds, const std::vector<BoundSide>& sides, int kx, int kz);

// --- Full information by the simplex --------------------------------------------

struct SelectionSimplexInputs {
  std::vector<double> start, lower, upper;
  SimplexStoppingRules rules;
  int maxRestarts = 0;   // the engine's own restarts of each sequence
  int maxWidenings = 5;  // how often a bound made from the start values may move
};

struct [[nodiscard]] SelectionSimplexOutcome {
  SimplexSequenceResult run;         // the last sequence
  std::vector<double> x;             // its best vertex: the solution
  std::vector<double> lower, upper;  // the bounds in force at the end
  std::vector<BoundSide> bounds;     // where x lies against them
  int widenings = 0;
  bool onBound() const;
};

// Maximises the log-likelihood by the suite's simplex with the axis-search
// start simplex; a point outside the bounds is refused (1e30) without
// evaluating the likelihood. When the solution lies on a bound that came
// from the start values (b, c, s), that bound is widened and the sequence
// runs again from the solution; a solution on the correlation's bounds is
// kept and marked as on its bound. The callbacks are the engine's; the
// objective they see is minus the log-likelihood.
SelectionSimplexOutcome MaximizeSelectionBySimplex(const SelectionData& data, const SelectionSimplexInputs& in,
                                                   const SimplexSequenceCallbacks& callbacks = {});

}  // namespace tav
