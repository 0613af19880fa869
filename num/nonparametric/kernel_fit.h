#pragma once
// The kernel regression fit as the bandwidth options report it: c chosen
// by the leave-one-out cross-validation over a grid, and the figures that
// compare it with least squares of Y on X and a constant.
#include <Eigen/Core>
#include <functional>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

class BlockPool;
struct KernelRegressionData;

struct KernelFitFigures {
  double n = 0;
  int k = 1;
  int gridPoints = 1;
  double bestC = 0;
  double bestMse = 0;    // the leave-one-out squared errors / (n - 1)
  double yVariance = 0;  // about the mean, divisor n
  double olsSsr = 0, olsTss = 0;
};

struct [[nodiscard]] KernelFit {
  // As the cross-validation's status; NumericalIssue also when the least
  // squares normal equations are singular; InvalidInput for fewer than
  // k + 2 observations, which leave least squares no residual degree of
  // freedom.
  NumericStatus status = NumericStatus::InvalidInput;
  KernelFitFigures figures;
  Eigen::VectorXd olsBeta;  // the slopes in the order of X, then the constant
  double failedC = 0;       // the c at which an estimate had no weight
};

// grid as BandwidthGrid gives it; progress and pool as for the
// cross-validation.
KernelFit FitKernelRegression(const KernelRegressionData& data, const std::vector<double>& grid,
                              BlockPool* pool = nullptr, const std::function<bool(int, int)>& progress = {});

}  // namespace tav
