#pragma once
// Kernel regression of one Y on one or two X with a normal kernel on the X
// standardised by their variance matrix, and a bias correction from a
// second, wider bandwidth when an X is continuous:
//   h1 = c n^(-1/(4 + d)), h2 = c n^(-1/(2 (4 + d))), lambda = (h1/h2)^2,
//   m(x) = (g1(x) - lambda g2(x)) / (1 - lambda),
// with d the number of continuous X (d = 0: m = g1, no correction). The
// bandwidth constant c is chosen by leave-one-out cross-validation on a grid.
#include <Eigen/Core>
#include <functional>
#include <vector>

#include "num/core/numeric_status.h"

namespace tav {

class BlockPool;

struct KernelRegressionData {
  Eigen::VectorXd y;
  Eigen::MatrixXd x;        // n x k, k = 1 or 2
  Eigen::Matrix2d inverse;  // the inverse variance matrix of X (divisor n); k x k used
  int continuous = 0;       // d
};

struct [[nodiscard]] KernelRegressionSetup {
  // InvalidInput for k outside 1..2, n < 2, sizes that differ or values that
  // are not finite; NumericalIssue when the variance matrix is singular.
  NumericStatus status = NumericStatus::InvalidInput;
  KernelRegressionData data;
};

// discrete[j] marks X column j as discrete.
KernelRegressionSetup MakeKernelRegression(const Eigen::Ref<const Eigen::VectorXd>& y,
                                           const Eigen::Ref<const Eigen::MatrixXd>& x,
                                           const std::vector<bool>& discrete);

struct [[nodiscard]] KernelRegressionValue {
  // NumericalIssue when every kernel weight at the point underflowed to 0
  // (the point is too far from the data for the bandwidth).
  NumericStatus status = NumericStatus::InvalidInput;
  double value = 0;
};

// m(x) with the constant c > 0, leaving observation leftOut (0-based; -1 for
// none) out of the sums; the bandwidths still use n.
KernelRegressionValue KernelRegressionAt(const KernelRegressionData& data, const double* point, double c,
                                         Eigen::Index leftOut = -1);

// c_j = c1 + (c2 - c1) j / (points - 1), j = 0..points-1; one point gives c1.
std::vector<double> BandwidthGrid(double c1, double c2, int points);

struct [[nodiscard]] KernelCrossValidation {
  // NoConvergence when progress stopped the search (the points so far kept);
  // NumericalIssue when an estimate had no weight (failedC says at which c).
  NumericStatus status = NumericStatus::InvalidInput;
  std::vector<double> mse;  // sum of squared leave-one-out errors / (n - 1), a value per grid point done
  double best = 0;          // the c of the smallest mse; ties go to the later c
  double bestMse = 0;
  double failedC = 0;
};

// The leave-one-out estimate at observation i leaves out observation i
// alone (observations of the same X, as on a discrete X, stay in), and
// fails when nothing is left with weight.
// kKernelLeaveOneOutRule is that rule in the words of the result text and
// the help document.
// progress(done, points), when given, is called after each grid point;
// false stops. The sums are shared out over pool when given, with the same
// result on any number of threads.
KernelCrossValidation CrossValidateBandwidth(const KernelRegressionData& data, const std::vector<double>& grid,
                                             BlockPool* pool = nullptr,
                                             const std::function<bool(int, int)>& progress = {});
inline constexpr const char* kKernelLeaveOneOutRule =
    "each observation is predicted from all the other observations, those at the same value of X included";

}  // namespace tav
