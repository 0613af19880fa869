#pragma once
// The seven models of the discrete dependent variable program, their
// log-likelihoods and derivatives, and their estimation by Newton iteration
// (num/optim/newton.h) from zero start values.
//
// Every model is a model of y - ymin, whose values run from 0 to M. The
// log-likelihood is the sum over the observations; the score g and the
// matrix H are averages (divided by n) and H is not negated, so the
// information matrix is -H and its inverse V is the variance matrix of
// sqrt(n) times the estimation error.
//
// | model                  | parameters | H                                    |
// | Logit, Probit          | k          | exact Hessian                        |
// | Poisson                | k          | exact Hessian                        |
// | Negative Binomial Logit| k          | exact Hessian (observed)             |
// | Binomial Logit         | k          | exact Hessian                        |
// | Ordered Logit          | k + M - 1  | exact Hessian where concave (*)      |
// | Multinomial Logit      | k M        | exact Hessian                        |
//
// The iteration stops where the likelihood has stopped rising and the
// Newton decrement is small (num/optim/newton.h), not on the change of the
// parameters, whose size follows the units of the regressors.
//
// (*) DiscreteDerivatives gives minus the average outer product of the
// scores; the estimation steps with the exact Hessian wherever it is
// negative definite and with that matrix elsewhere. The outer product's
// steps alone converge only linearly, and crawl where one regressor value
// far from the rest makes its curvature unlike the Hessian's; a converged
// run is still refined by steps with the exact Hessian (num/optim/newton.h).
// The variance stays the inverse of the outer product at the estimates.
//
// The logit, binomial logit and negative binomial logit form F(u), 1 - F(u)
// and their logarithms to full precision, never clipped: a clipped F gives
// an observation far in a tail a curvature that its log-likelihood term
// does not have, which a regressor's outlying value makes large enough to
// move the variance. The ordered logit's category probabilities are
// differences of neighbouring cumulative values:
// there the logarithms and the score ratios are formed from log-CDFs, so two
// neighbouring cumulative values that round to one number never give ln 0 or
// a division by 0. The probit works with ln Phi and the Mills ratios formed
// from logarithms, finite for any index a double can hold. The Poisson,
// binomial and negative binomial log-likelihoods leave out the terms that do
// not depend on the parameters (-ln y!, ln C(M, y), ln C(y + m - 1, y)).
//
// Multinomial logit parameters: block c = 1..M holds the k coefficients of
// category c (category 0 is the base). Ordered logit: the k coefficients,
// then M - 1 threshold parameters; the thresholds are 0 and
// mu_j = mu_{j-1} + exp(b(k + j)).
#include <Eigen/Core>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/optim/newton.h"

namespace tav {

enum class DiscreteModel {
  Logit,
  Probit,
  Poisson,
  NegativeBinomialLogit,
  BinomialLogit,
  OrderedLogit,
  MultinomialLogit
};

// The names by which the program's texts call the models.
const char* DiscreteModelName(DiscreteModel model);
// The model of an exact name; false when the name is none of the seven.
bool DiscreteModelFromName(std::string_view name, DiscreteModel& model);
// k for the models of one index, k + M - 1 (ordered), k M (multinomial).
int DiscreteParameterCount(DiscreteModel model, int k, int M);

struct DiscreteData {
  Eigen::VectorXd y;  // n: y - ymin, from 0 to M
  Eigen::MatrixXd X;  // n x k
  int M = 1;          // ymax - ymin
  int m = 1;          // the negative binomial parameter (at least 1)
};

// The pieces of the models, shared with the probabilities and tests.
double LogNormalCdf(double x);       // ln Phi(x), finite for every finite x
double NormalCdfAccurate(double x);  // Phi(x) to full relative precision in both tails
// The inverse Mills ratio phi(z) / (1 - Phi(z)) and its excess over z, both
// to full relative precision for every finite z. Far in the upper tail the
// ratio is z plus a remainder near 1/z that their difference would lose to
// rounding, and the curvature ratio * excess of a normal tail term is that
// remainder's multiple: formed as a difference it is noise of any sign.
// logTail is LogNormalCdf(-z), which the caller has formed anyway.
struct MillsRatioTerms {
  double ratio, excess;
};
MillsRatioTerms UpperMillsRatio(double z, double logTail);
// X' diag(v) X / n: the products and sums of X.transpose() * (v .* X) / n,
// without a fresh n x k temporary at every call.
Eigen::MatrixXd WeightedMoments(const Eigen::MatrixXd& X, const Eigen::VectorXd& v);
// X' diag(v) X / n, as the expression X.transpose() * (v .* X) / n gives it
// (the same products in the same order), without a fresh n x k temporary.
Eigen::MatrixXd WeightedMoments(const Eigen::MatrixXd& X, const Eigen::VectorXd& v);

// Log-likelihood at b; NumericalIssue when it cannot be formed (an exp
// overflow, a probability that is 0).
NewtonValue DiscreteLogLikelihood(DiscreteModel model, const DiscreteData& data, const Eigen::VectorXd& b);
// g and H at b; NumericalIssue when they cannot be formed. The Poisson
// model's derivatives never restart here (see EstimateDiscreteModel).
NewtonDerivatives DiscreteDerivatives(DiscreteModel model, const DiscreteData& data, const Eigen::VectorXd& b);
// The ordered logit's g with its exact average Hessian in place of the
// outer product.
NewtonDerivatives OrderedLogitExactDerivatives(const DiscreteData& data, const Eigen::VectorXd& b);

// Least squares of y on exp(x'b) by Gauss-Newton steps from b = 0: the start
// from which the Poisson iteration goes on when exp(x'b) overflows.
struct [[nodiscard]] PoissonStartResult {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: singular matrix or overflow
  bool overflow = false;
  Eigen::VectorXd b;
};
PoissonStartResult PoissonLeastSquaresStart(const DiscreteData& data, double tolerance, int maxIterations);

struct DiscreteEstimationInputs {
  DiscreteModel model = DiscreteModel::Logit;
  DiscreteData data;
  double tolerance = 1e-5;
  int maxIterations = 100;
  std::function<void(const NewtonProgress&)> progress;
  std::function<bool()> cancelled;
  // The binary, binomial and ordered models test the data for separation
  // first (num/discrete/separation.h); the fit of what is left does not.
  bool checkSeparation = true;
};

// What the separation test found (num/discrete/separation.h).
struct DiscreteSeparation {
  bool found = false;
  // Of each observation: every condition on it holds strictly along some
  // direction, so the model predicts it perfectly at the supremum.
  std::vector<bool> predicted;
  int predictedCount = 0;
  // The parameters (from 0) that have no finite estimate, ascending, with
  // the sign in which they run off: +-1 where every separating direction
  // moves them, 0 where one that separates the same observations leaves them
  // alone (the observations left do not determine them).
  std::vector<int> infinite;
  std::vector<int> signs;
  // The regressors (from 0) of a separating direction with as few of them
  // as could be found: those that predict.
  std::vector<int> predictors;
  // The other parameters have a finite maximum, estimated over the
  // observations not predicted perfectly.
  bool finiteRest = false;
  int restIterations = 0;
  bool restConverged = false;
};

enum class DiscreteFailure {
  None,
  InvalidInput,
  SingularStep,         // H singular in a Newton step
  EvaluationFailed,     // a log-likelihood or its derivatives could not be formed
  PoissonOverflow,      // exp(x'b) overflowed again after the least-squares restart
  SingularInformation,  // the information matrix at the estimates cannot be inverted
  EmptyCategory,        // the ordered logit: no observation in a category between the ends (emptyCategories)
  Cancelled,
};

struct [[nodiscard]] DiscreteEstimate {
  // Success when converged; NoConvergence when the iteration limit was
  // reached (the estimates, V and LL are then those of the last step);
  // NumericalIssue or InvalidInput on a failure (b then holds the last point).
  NumericStatus status = NumericStatus::InvalidInput;
  DiscreteFailure failure = DiscreteFailure::InvalidInput;
  bool converged = false;
  int iterations = 0;
  double change = 0, percentChange = 100;
  Eigen::VectorXd b;  // K estimates, as the iteration leaves them (not negated)
  Eigen::MatrixXd V;  // inverse of the information matrix -H at b
  double logLikelihood = 0;
  bool restarted = false;           // the Poisson iteration went on from least squares
  Eigen::MatrixXd singularHessian;  // SingularStep: the matrix of that step
  // EmptyCategory: the values of y - ymin (from 0) that no observation has;
  // their thresholds would have no estimate, so nothing is estimated.
  std::vector<int> emptyCategories;
  // found: no maximum exists for every parameter. status is then
  // NoConvergence and converged false whatever the rest's fit did; b, V and
  // logLikelihood are those of the rest (num/discrete/separation.h).
  DiscreteSeparation separation;
};

DiscreteEstimate EstimateDiscreteModel(const DiscreteEstimationInputs& inputs);

// The multinomial logit's identification check on y - ymin (rounded) and the
// regressors: for every c = 1..M, the regressors (from 0) whose values are
// equal among the observations with y - ymin = c (all of them when no
// observation has that value). A value c with more than one such regressor
// cannot be estimated; the result lists those values only, in ascending
// order, with their regressors.
struct ConstantRegressors {
  int value = 0;                // c
  std::vector<int> regressors;  // from 0, ascending
};
std::vector<ConstantRegressors> CheckConstantRegressors(const DiscreteData& data);

}  // namespace tav
