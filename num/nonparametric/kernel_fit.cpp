/*
 * Fits least squares of Y on X and a constant first and searches the bandwidth grid second, so the
 * least squares figures are already in the result when the search fails or is stopped.
 */
#include "num/nonparametric/kernel_fit.h"

#include "num/linalg/matrix_inversion.h"
#include "num/nonparametric/kernel_regression.h"

namespace tav {

KernelFit FitKernelRegression(const KernelRegressionData& data, const std::vector<double>& grid, BlockPool* pool,
                              const std::function<bool(int, int)>& progress) {
  KernelFit fit;
  const Eigen::Index n = data.y.size();
  const Eigen::Index k = data.x.cols();
  // Least squares of Y on X and a constant needs a residual degree of
  // freedom for its standard error, and the comparison needs that.
  if (n < k + 2 || k < 1 || k > 2 || data.x.rows() != n || grid.empty()) return fit;
  fit.figures.n = static_cast<double>(n);
  fit.figures.k = static_cast<int>(k);
  fit.figures.gridPoints = static_cast<int>(grid.size());
  const double mean = data.y.mean();
  fit.figures.olsTss = (data.y.array() - mean).square().sum();
  fit.figures.yVariance = fit.figures.olsTss / static_cast<double>(n);

  Eigen::MatrixXd z(n, k + 1);
  z.leftCols(k) = data.x;
  z.col(k).setOnes();
  // An empty result ends the fit before the cross-validation runs, leaving olsBeta empty and bestC
  // at 0.
  const auto inverse = InvertPositiveDefinite(z.transpose() * z);
  if (!inverse) {
    fit.status = NumericStatus::NumericalIssue;
    return fit;
  }
  fit.olsBeta = *inverse * (z.transpose() * data.y);
  fit.figures.olsSsr = (data.y - z * fit.olsBeta).squaredNorm();

  const KernelCrossValidation cv = CrossValidateBandwidth(data, grid, pool, progress);
  // The best c and its error are copied whatever the status, so a search stopped by progress still
  // reports the best of the points it finished.
  fit.status = cv.status;
  fit.failedC = cv.failedC;
  fit.figures.bestC = cv.best;
  fit.figures.bestMse = cv.bestMse;
  return fit;
}

}  // namespace tav
