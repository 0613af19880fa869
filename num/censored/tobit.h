#pragma once
// The Tobit model: y = max(y*, 0) with y* = x'b + u and u ~ N(0, s^2) given
// x. The likelihood is maximised in Olsen's parameters theta = (d, h) with
// d = b / s and h = 1 / s, in which it is concave, by the suite's Newton
// driver from least-squares start values on the uncensored rows (or, where
// its likelihood is higher, from the start without slopes, d = 0); the
// estimates of b and s and the variance matrix of sqrt(n)((b, s) - true)
// follow by the delta method.
//
// An observation with y > 0 is uncensored; every y <= 0 (negative values
// too) counts as censored at 0. The normal tail terms are formed from the
// log of the distribution function, so a censored row far in the tail
// neither underflows nor is clipped.
#include <Eigen/Core>
#include <functional>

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
  SingularStart,        // the uncensored moment matrix cannot be inverted
  ZeroStartScale,       // the start fits the uncensored rows exactly: s0 = 0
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

// E(y | x) = xb Phi(xb / s) + s phi(xb / s).
double TobitExpectedResponse(double xb, double s);

}  // namespace tav
