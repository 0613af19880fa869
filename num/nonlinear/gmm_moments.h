#pragma once
// The moment algebra of nonlinear GMM on a model program whose "Model"
// records are conditional moment restrictions: record (j, z_2, .., z_c)
// gives the unconditional moments X(j) X(z_i). Over the estimation sample
// (the model data, n rows):
//   gbar(b) = (1/n) sum_t g_t(b)                    the average moment vector (m)
//   A(b)    = (1/n) sum_t g_t(b) g_t(b)'             uncentred outer product (m x m)
//   Q(b)    = gbar' W gbar                           the objective, no factor n
//   D(b)    = d gbar / d b', central differences      (m x k), step DerivativeStep(b(i))
//   V       = (D' W D)^-1                            variance of sqrt(n)(b - b0)
//   J       = n Q, chi-square(m - k) when the restrictions hold.
// The first stage minimises Q with W = I, the second with W = A(b1)^-1.
// An empty W stands for the identity.
#include <Eigen/Core>
#include <span>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/nonlinear/model_evaluation.h"
#include "num/nonlinear/model_program.h"
#include "num/regression/observation_flags.h"

namespace tav {

struct [[nodiscard]] MomentVectorResult {
  Eigen::VectorXd gbar;
  NumericStatus status = NumericStatus::Success;
  EvaluationFailure failure;
  int observation = 0;  // from 1: where the model failed
};
MomentVectorResult AverageMomentVector(const ModelProgram& program, const Eigen::MatrixXd& data,
                                       std::span<const double> b, const EvaluationOptions& options,
                                       ModelWorkspace& workspace);

struct [[nodiscard]] MomentOuterProductResult {
  Eigen::MatrixXd A;
  NumericStatus status = NumericStatus::Success;
  EvaluationFailure failure;
  int observation = 0;
};
MomentOuterProductResult MomentOuterProduct(const ModelProgram& program, const Eigen::MatrixXd& data,
                                            std::span<const double> b, const EvaluationOptions& options,
                                            ModelWorkspace& workspace);

// gbar' W gbar; W empty: the identity.
double MomentObjective(const Eigen::VectorXd& gbar, const Eigen::MatrixXd& W);

struct [[nodiscard]] WeightMatrixResult {
  Eigen::MatrixXd W;  // A^-1 when inverted, empty otherwise
  Eigen::MatrixXd A;  // the outer product it came from
  NumericStatus status = NumericStatus::Success;
  bool singular = false;
  EvaluationFailure failure;
};
// The second-stage weight matrix A(b)^-1 at the first-stage estimate.
WeightMatrixResult SecondStageWeightMatrix(const ModelProgram& program, const Eigen::MatrixXd& data,
                                           std::span<const double> b, const EvaluationOptions& options,
                                           ModelWorkspace& workspace);

struct [[nodiscard]] GmmVarianceResult {
  Eigen::MatrixXd D;  // m x k
  Eigen::MatrixXd V;  // (D'WD)^-1, or D'WD when singular
  NumericStatus status = NumericStatus::Success;
  bool evaluationFailed = false;
  bool singular = false;
  EvaluationFailure failure;
};
GmmVarianceResult GmmVarianceMatrix(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                    const Eigen::MatrixXd& W, const EvaluationOptions& options,
                                    ModelWorkspace& workspace);

// The test of the overidentifying restrictions: J = n Q with m - k degrees
// of freedom; no test (df 0) when m <= k.
struct OveridentificationTest {
  double j = 0.0;
  int df = 0;
};
OveridentificationTest OveridentifyingRestrictionsTest(double n, double objective, int m, int k);

struct [[nodiscard]] MomentSeriesResult {
  // N x (R + m): the R moment functions, then the m moments, at every
  // observation whose X values are valid; the missing-value code elsewhere.
  Eigen::MatrixXd values;
  NumericStatus status = NumericStatus::Success;
  EvaluationFailure failure;
  int observation = 0;
};
// x: the initial variables at every observation of the data set (X.TMP);
// the sample steps sum over `sample`.
MomentSeriesResult MomentSeries(const ModelProgram& program, const Eigen::MatrixXd& sample, const Eigen::MatrixXd& x,
                                const std::vector<ObservationFlag>& flags, std::span<const double> b,
                                double missingCode, const EvaluationOptions& options, ModelWorkspace& workspace);

}  // namespace tav
