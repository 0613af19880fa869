#pragma once
// Whether values are small enough for the sums of squares that moments and
// least squares form: such a sum passes the largest double (about
// 1.7E+308) from values of about 1E+154 on, and what follows from it (a
// variance, a determinant, normal equations) is then no number at all.
#include <Eigen/Core>
#include <cmath>

namespace tav {

// True when a column's sum of squares, about zero or about its mean, is not
// a finite number (a value that is not finite counts too).
inline bool SquaresOverflow(const Eigen::Ref<const Eigen::MatrixXd>& x) {
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    const double mean = x.col(j).mean();
    if (!std::isfinite(x.col(j).squaredNorm()) || !std::isfinite((x.col(j).array() - mean).square().sum())) return true;
  }
  return false;
}

}  // namespace tav
