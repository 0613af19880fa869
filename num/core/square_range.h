#pragma once
// Whether values suit the sums of squares that moments and least squares
// form. Such a sum passes the largest double (about 1.7E+308) from values
// of about 1E+154 on, and what follows from it (a variance, a determinant,
// normal equations) is then no number at all. Mirrored, squares of
// differences below about 1E-154 fall under the smallest double of full
// precision (about 2.2E-308), losing their digits down to 0: a variable
// whose values differ would then seem constant.
#include <Eigen/Core>
#include <cmath>
#include <limits>

namespace tav {

enum class SquareRange {
  Inside,
  TooLarge,  // a sum of squares, about zero or about the mean, is not finite (nor is a value)
  TooSmall,  // the values differ, but their sum of squares about the mean is below 2.2E-308
};

// The first column out of range decides; Inside when none is.
inline SquareRange SquareRangeOf(const Eigen::Ref<const Eigen::MatrixXd>& x) {
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    const double mean = x.col(j).mean();
    const double about = (x.col(j).array() - mean).square().sum();
    if (!std::isfinite(x.col(j).squaredNorm()) || !std::isfinite(about)) return SquareRange::TooLarge;
    if (x.rows() > 0 && x.col(j).maxCoeff() > x.col(j).minCoeff() && about < std::numeric_limits<double>::min())
      return SquareRange::TooSmall;
  }
  return SquareRange::Inside;
}

}  // namespace tav
