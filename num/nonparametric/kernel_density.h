#pragma once
// The suite's kernel density estimator: f(x) = (1/n) sum_i K((x - u_i)/h) / h
// for a chosen kernel K and window width h, at one point or on an evenly
// spaced grid. The sum runs over the data in their order, one term at a
// time, each term divided by h before it is added and the total by n at the
// end, so a program that documents this order gets its digits.
//
// The quantile regression uses it for the error density at zero and its
// plot; the time-series and nonparametric programs use the same routine.
#include <Eigen/Core>
#include <functional>

#include "num/core/numeric_status.h"

namespace tav {

enum class DensityKernel {
  Normal,        // exp(-z^2/2) / sqrt(2 pi)
  Epanechnikov,  // 3/4 (1 - z^2) for |z| < 1
  Biweight,      // 15/16 (1 - z^2)^2 for |z| < 1
  Triangular,    // 1 - |z| for |z| < 1
  Uniform,       // 1/2 for |z| <= 1
};

// K(z).
double KernelValue(DensityKernel kernel, double z);

// The window width c s n^power (the suite's default power is -1/5).
double WindowWidth(double c, double s, double n, double power = -0.2);

struct [[nodiscard]] KernelDensityValue {
  // InvalidInput for no data, h <= 0 or a value that is not finite.
  NumericStatus status = NumericStatus::InvalidInput;
  double value = 0;
};

KernelDensityValue KernelDensityAt(const Eigen::Ref<const Eigen::VectorXd>& data, double x, double h,
                                   DensityKernel kernel = DensityKernel::Normal);

struct [[nodiscard]] KernelDensityGrid {
  NumericStatus status = NumericStatus::InvalidInput;
  Eigen::VectorXd x;  // the grid: from + (to - from) j / (points - 1), j = 0..points-1
  Eigen::VectorXd f;  // the estimate at each grid point
  double fmax = 0;    // the largest estimate (0 when all are 0)
};

// points >= 2 and from <= to. progress, when given, is called after each
// grid point; returning false stops (status NoConvergence, the grid filled so
// far).
KernelDensityGrid KernelDensityOnGrid(const Eigen::Ref<const Eigen::VectorXd>& data, double from, double to, int points,
                                      double h, DensityKernel kernel = DensityKernel::Normal,
                                      const std::function<bool()>& progress = {});

// The normal kernel density of two variables,
// f(u) = (1/n) sum_t exp(-1/2 (u - X_t)' H^-1 (u - X_t)) / (2 pi sqrt(det H)),
// with the bandwidth matrix H (symmetric, det H > 0) and X n x 2, at the
// point (u[0], u[1]). InvalidInput for no data, det H <= 0 or a value that is
// not finite; NumericalIssue when every term underflowed to 0 although the
// point lies within the data's range, so that the estimate says nothing.
// The terms are those of the standardized differences: a density below the
// smallest double only in the units of the data (data near 1E+150) comes
// out as its nearest double, 0 or subnormal, not as a failure.
KernelDensityValue KernelDensity2At(const Eigen::Ref<const Eigen::MatrixXd>& data, const double* u,
                                    const Eigen::Matrix2d& bandwidth);

}  // namespace tav
