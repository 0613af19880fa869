#pragma once
// The tests that follow a discrete model's estimation: the Hausman test of a
// logit or probit model against the nonlinear least-squares estimator of the
// same response function, and the regression-based overdispersion test of a
// Poisson model (g(m) = m^2).
#include <Eigen/Core>

#include "num/core/numeric_status.h"
#include "num/discrete/discrete_models.h"

namespace tav {

enum class HausmanFailure {
  None,
  NotAvailable,         // a model other than logit and probit
  SingularMatrix,       // a Gauss-Newton matrix, A or the difference matrix could not be inverted
  IterationLimit,       // the least-squares iteration reached its limit
  NotPositiveDefinite,  // the smallest eigenvalue of V(NLLS) - V(ML) is < 0 (probit) or <= 0 (logit)
};

struct HausmanInputs {
  DiscreteModel model = DiscreteModel::Logit;
  Eigen::VectorXd y;    // n, 0 or 1
  Eigen::MatrixXd X;    // n x k
  Eigen::VectorXd bML;  // k
  Eigen::MatrixXd VML;  // k x k, of sqrt(n)(bML - b)
  double tolerance = 1e-5;
  int maxIterations = 100;
};

struct [[nodiscard]] HausmanResult {
  NumericStatus status = NumericStatus::InvalidInput;
  HausmanFailure failure = HausmanFailure::NotAvailable;
  double statistic = 0;
  int degreesOfFreedom = 0;  // k
  int iterations = 0;        // of the least-squares iteration
  Eigen::VectorXd bNLLS;
  Eigen::MatrixXd VNLLS;          // sandwich variance at bML
  double smallestEigenvalue = 0;  // of VNLLS - VML, rounded to 15 decimals
};

// Q(b) = mean (y - F(x'b))^2 minimised by Gauss-Newton from bML; V(NLLS) =
// A^-1 B A^-1 at bML with A = 2/n sum f^2 x x', B = 4/n sum e^2 f^2 x x';
// statistic n (bNLLS - bML)' (VNLLS - VML)^-1 (bNLLS - bML), chi-square(k).
HausmanResult HausmanTest(const HausmanInputs& in);

struct [[nodiscard]] OverdispersionResult {
  NumericStatus status = NumericStatus::InvalidInput;  // NumericalIssue: alpha or t not finite
  double alpha = 0;
  double t = 0;
};

// ((y - m)^2 - y)/m = alpha m + e by least squares without intercept; t is
// alpha over its standard error s / sqrt(sum m^2), s^2 = sum e^2/(n - 1).
OverdispersionResult OverdispersionTest(const Eigen::VectorXd& y, const Eigen::VectorXd& fittedMeans);

}  // namespace tav
