// Double-double arithmetic and the exact sums of cross products behind the
// regression estimators.
#include "num/core/double_double.h"

#include <gtest/gtest.h>

#include <cmath>

#include "num/core/double_double_matrix.h"

namespace tav {
namespace {

const double k2m40 = std::ldexp(1.0, -40);

TEST(DoubleDouble, ProductsAndSumsKeepWhatDoublesDrop) {
  // (1 + 2^-40)^2 = 1 + 2^-39 + 2^-80: the last term is below a double's
  // reach and lands in the low part.
  const DoubleDouble p = dd::TwoProduct(1 + k2m40, 1 + k2m40);
  EXPECT_EQ(p.hi, 1 + 2 * k2m40);
  EXPECT_EQ(p.lo, k2m40 * k2m40);
  const DoubleDouble s = dd::TwoSum(1e16, 1.0);  // 1e16 + 1 is not a double
  EXPECT_EQ(s.hi + 0.0, 1e16);
  EXPECT_EQ(s.lo, 1.0);
  EXPECT_EQ((s - DoubleDouble(1e16)).value(), 1.0);
}

TEST(DoubleDouble, DivisionAndRootReachAbout32Digits) {
  const DoubleDouble third = DoubleDouble(1.0) / DoubleDouble(3.0);
  EXPECT_LT(std::fabs((third * DoubleDouble(3.0) - DoubleDouble(1.0)).value()), 1e-31);
  const DoubleDouble root = Sqrt(DoubleDouble(2.0));
  EXPECT_LT(std::fabs((root * root - DoubleDouble(2.0)).value()), 1e-31);
  EXPECT_EQ(Sqrt(DoubleDouble(0.0)).value(), 0.0);
  const DoubleDouble q = DoubleDouble(10.0) / DoubleDouble(4.0);
  EXPECT_EQ(q.hi, 2.5);
  EXPECT_EQ(q.lo, 0.0);
}

TEST(DoubleDouble, CrossProductSumsCancelExactly) {
  // Rows (a, b) and (c, -d) with a b - c d = 2^-80: in doubles both
  // products round to 1 + 2^-39 and the sum is 0.
  CrossProductSums sums(2);
  const double r1[] = {1 + k2m40, 1 + k2m40};
  const double r2[] = {1 + 2 * k2m40, -1.0};
  sums.Add(r1);
  sums.Add(r2);
  EXPECT_EQ(sums.Sum(0, 1).value(), k2m40 * k2m40);
  EXPECT_EQ(sums.Sum(1, 0).value(), k2m40 * k2m40);
  // Squares: (1 + 2^-40)^2 + (1 + 2^-39)^2 = 2 + 3 2^-39 + 5 2^-80.
  const DoubleDouble s00 = sums.Sum(0, 0);
  EXPECT_EQ(s00.hi, 2 + 6 * k2m40);
  EXPECT_EQ(s00.lo, 5 * k2m40 * k2m40);
  const DoubleDoubleMatrix m = sums.Matrix();
  EXPECT_EQ(m(1, 0), m(0, 1));
  EXPECT_EQ(m(1, 1).value(), (1 + k2m40) * (1 + k2m40) + 1);
}

TEST(DoubleDouble, MatrixProducts) {
  Eigen::MatrixXd a(2, 3), b(3, 2);
  a << 1, 2, 3, 4, 5, 6;
  b << 7, 8, 9, 10, 11, 12;
  const Eigen::MatrixXd ab = (DoubleDoubleMatrix::FromDouble(a) * DoubleDoubleMatrix::FromDouble(b)).ToDouble();
  EXPECT_EQ(ab, a * b);
  const Eigen::MatrixXd atb =
      TransposeTimes(DoubleDoubleMatrix::FromDouble(a.transpose()), DoubleDoubleMatrix::FromDouble(b)).ToDouble();
  EXPECT_EQ(atb, a * b);
  EXPECT_EQ((DoubleDouble(2.0) * DoubleDoubleMatrix::Identity(2)).ToDouble(), 2 * Eigen::MatrixXd::Identity(2, 2));
}

}  // namespace
}  // namespace tav
