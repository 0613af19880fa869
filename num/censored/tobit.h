#pragma once
// The Tobit model: y = max(y*, 0) with y* = x'b + u and u ~ N(0, s^2) given
// x. The likelihood is maximised in Olsen's parameters theta = (d, h) with
// d = b / s and h = 1 / s, in which it is concave, by the suite's Newton
// driver from least-squares start values on the uncensored rows (or, where
// its likelihood is higher or those rows cannot give them, from the start
// without slopes, d = 0); the estimates of b and s and the variance matrix
// of sqrt(n)((b, s) - true) follow by the delta method.
//
// Being concave, the likelihood has a maximum unless it rises without end
// along a direction (dd, dh) of theta: one with dh >= 0, x'dd = dh y on
// every uncensored row and x'dd <= 0 on every censored one, which raises
// some term. With dh > 0 the uncensored rows are fitted exactly while no
// censored index rises above 0, and the likelihood grows as the scale falls
// to 0: the censoring has left too few observations (always so when every
// row is censored, never on a sample with more uncensored rows than
// regressors in general position). With dh = 0 some censored rows are
// predicted perfectly, as in a binary model's separation. Such a direction
// is sought by the suite's one linear program (num/discrete/separation.h)
// wherever the run gives cause: the least-squares start cannot be made,
// the iteration did not converge, or a censored row's index lies so far
// below 0 that its probability of censoring is within 1e-6 of 1.
//
// An observation with y > 0 is uncensored; every y <= 0 (negative values
// too) counts as censored at 0. The normal tail terms are formed from the
// log of the distribution function, so a censored row far in the tail
// neither underflows nor is clipped.
#include <Eigen/Core>
#include <functional>
#include <optional>

#include "num/core/numeric_status.h"
#include "num/optim/newton.h"

namespace tav {

struct TobitData {
  Eigen::VectorXd y;  // n
  Eigen::MatrixXd X;  // n x k, constant terms as ordinary columns
};

// The total log-likelihood at theta = (d(1..k), h); NumericalIssue when h is
// not above 0 or a term is not finite.
NewtonValue TobitLogLikelihood(const TobitData& data, const Eigen::VectorXd& theta);
// The average score and the average analytic Hessian at theta (sums over
// the rows divided by n).
NewtonDerivatives TobitDerivatives(const TobitData& data, const Eigen::VectorXd& theta);

// Least squares of y on x over the uncensored rows (moments divided by the
// full n), and the scale s0 from their residuals (divided by their number).
// It needs more uncensored rows than regressors; the estimate does not.
struct [[nodiscard]] TobitStart {
  enum class Failure { None, NoObservations, Singular, ZeroScale };
  Failure failure = Failure::NoObservations;
  Eigen::VectorXd b;
  double s = 0;
  Eigen::VectorXd theta;  // (b / s, 1 / s)
  int uncensored = 0;
};
TobitStart TobitStartValues(const TobitData& data);

struct TobitInputs {
  TobitData data;
  double tolerance = 1e-4;  // of the Newton driver's rule: free of the units of y and x
  int maxIterations = 100;
  std::function<void(const NewtonProgress&)> progress;
  std::function<bool()> cancelled;
};

enum class TobitFailure {
  None,
  NoObservations,       // n = 0 or no regressor
  SingularStart,        // the regressors are (near-)collinear over the sample
  TooFewUncensored,     // no maximum: the uncensored rows are fitted exactly, every censored index at or below 0
  CensoredSeparated,    // no maximum: a direction of the regressors predicts some censored rows perfectly
  SingularStep,         // H singular in a Newton step
  EvaluationFailed,     // the likelihood or its derivatives could not be formed
  SingularInformation,  // -H at the estimates cannot be inverted
  Cancelled,
};

struct [[nodiscard]] TobitEstimate {
  // Success when converged; NoConvergence at the iteration limit (b, s, V
  // and the likelihood are then those of the last step); NumericalIssue or
  // InvalidInput on a failure.
  NumericStatus status = NumericStatus::InvalidInput;
  TobitFailure failure = TobitFailure::NoObservations;
  bool converged = false;
  int iterations = 0;
  double change = 0, percentChange = 100;
  Eigen::VectorXd theta;  // (d, h) as the iteration left it
  Eigen::VectorXd b;      // k
  double s = 0;
  Eigen::MatrixXd V;  // (k+1) x (k+1), order b(1..k), s: of sqrt(n)((b, s) - true)
  double logLikelihood = 0;
  double yMean = 0;  // over the sample rows
  int n = 0;
  TobitStart start;
};

TobitEstimate EstimateTobit(const TobitInputs& inputs);

// The direction (dd, dh) along which the log-likelihood rises without end,
// where one exists (see above); none means the maximum exists (or the
// regressors are collinear, which the estimate reports itself).
std::optional<Eigen::VectorXd> TobitUnboundedDirection(const TobitData& data);

// E(y | x) = xb Phi(xb / s) + s phi(xb / s).
double TobitExpectedResponse(double xb, double s);

}  // namespace tav
