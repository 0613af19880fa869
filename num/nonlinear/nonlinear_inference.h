#pragma once
// What the maximum likelihood and nonlinear least squares programs compute
// after the simplex has found b: the numerical derivatives of the model value
// with respect to b at every observation, the averages of their outer
// products over the estimation sample, the variance matrices of sqrt(n)
// times the estimation error built from them, the response and
// residual series of a regression, and the information criteria of a
// log-likelihood.
//
// The observations: `x` holds the initial variables X(1)..X(q) at every
// observation of the data set (the rows of X.TMP), `flags` the three flags
// of each (a: X valid, b: X and Y valid, c: in the estimation sample). The
// sums of the model's "Sample sum" and "Sample mean" steps are taken over
// `sample`, the estimation sample in the layout of the model data (column 0
// Y, columns 1..q X), for every parameter vector evaluated.
#include <Eigen/Core>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/model_program.h"
#include "num/optim/difference_quotients.h"
#include "num/regression/observation_flags.h"

namespace tav {

// The step of the central differences in b(i): kDerivativeRelativeStep
// times |b(i)|, so that a parameter of size 5e-4 is not shifted by a fifth
// of itself, one of size 1e-7 (a cubic term's coefficient) not by ten times
// itself, nor one of size 1e4 by a rounding error. Below 1e-8 the step
// stays that share of 1e-8, so that a parameter at zero still moves the
// model.
double DerivativeStep(double b);

struct [[nodiscard]] DerivativeSeries {
  // N x k: row t the derivatives of the model value at observation t with
  // respect to b(1)..b(k); the missing-value code in every column where the
  // X values of t are not valid.
  Eigen::MatrixXd values;
  NumericStatus status = NumericStatus::Success;
  EvaluationFailure failure;
  int observation = 0;  // from 1, of all observations: where the model failed
};

// (g(b + h e_i) - g(b - h e_i)) / 2h, h = DerivativeStep(b(i)), at every
// observation with valid X.
DerivativeSeries ModelValueDerivatives(const ModelProgram& program, const Eigen::MatrixXd& sample,
                                       const Eigen::MatrixXd& x, const std::vector<ObservationFlag>& flags,
                                       std::span<const double> b, double missingCode, const EvaluationOptions& options,
                                       ModelWorkspace& workspace);

// The average over the estimation sample (flag c) of d_t d_t', and of
// u_t^2 d_t d_t'; zero when the sample is empty.
Eigen::MatrixXd AverageOuterProduct(const Eigen::MatrixXd& d, const std::vector<ObservationFlag>& flags);
Eigen::MatrixXd AverageScaledOuterProduct(const Eigen::MatrixXd& d, const Eigen::VectorXd& u,
                                          const std::vector<ObservationFlag>& flags);

enum class VarianceFailure : uint8_t {
  None,
  Singular,             // the average outer product cannot be inverted
  NonPositiveDiagonal,  // its inverse has a diagonal entry not above 0
};

struct [[nodiscard]] OuterProductInverse {
  Eigen::MatrixXd inverse;  // k x k when inverted
  NumericStatus status = NumericStatus::Success;
  VarianceFailure failure = VarianceFailure::None;
  int position = 0;  // from 1: the last diagonal entry of the inverse not above 0
};
// The inverse of an average outer product, refused when singular or when a
// diagonal entry is not positive.
OuterProductInverse InvertOuterProduct(const Eigen::MatrixXd& M);

// Nonlinear least squares: with A^-1 the inverse of the average outer
// product of the derivatives and B the residual-scaled one, the standard
// variance matrix s^2 A^-1 (s^2 = RSS / (n - k)) and White's
// heteroskedasticity-consistent A^-1 B A^-1, both of sqrt(n)(b - b0).
struct LeastSquaresVariances {
  double s2 = 0.0;
  Eigen::MatrixXd V;
  Eigen::MatrixXd H;
};
LeastSquaresVariances NonlinearLeastSquaresVariances(const Eigen::MatrixXd& Ainverse, const Eigen::MatrixXd& B,
                                                     double rss, double n, int k);

// The total sum of squares of Y about its mean over the estimation sample,
// and the size of that sample; TSS 0 for an empty sample.
struct SampleSumOfSquares {
  double tss = 0.0;
  int n = 0;
};
SampleSumOfSquares TotalSumOfSquares(const Eigen::VectorXd& y, const std::vector<ObservationFlag>& flags);

struct [[nodiscard]] ResponseAndResidual {
  Eigen::VectorXd response;  // g(x_t, b) where X is valid, else the missing-value code
  Eigen::VectorXd residual;  // y_t - g(x_t, b) where X and Y are valid, else the code
  double rss = 0.0;          // over the estimation sample
  NumericStatus status = NumericStatus::Success;
  EvaluationFailure failure;
  int observation = 0;  // from 1: where the model failed
};
ResponseAndResidual NonlinearResponse(const ModelProgram& program, const Eigen::MatrixXd& sample,
                                      const Eigen::MatrixXd& x, const Eigen::VectorXd& y,
                                      const std::vector<ObservationFlag>& flags, std::span<const double> b,
                                      double missingCode, const EvaluationOptions& options, ModelWorkspace& workspace);

// -2 LL / n plus 2k / n, 2k ln(ln n) / n and k ln(n) / n.
struct InformationCriteria {
  double akaike = 0.0;
  double hannanQuinn = 0.0;
  double schwarz = 0.0;
};
InformationCriteria LikelihoodInformationCriteria(double logLikelihood, double n, double k);

}  // namespace tav
