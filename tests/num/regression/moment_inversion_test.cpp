// The suite's Gauss-Jordan inversion in double-double: its pivot rule and
// tolerance on the cases the method is defined by, and the scaled form the
// regression estimators use.
#include "num/regression/moment_inversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav {
namespace {

DoubleDoubleMatrix Dd(const Eigen::MatrixXd& m) { return DoubleDoubleMatrix::FromDouble(m); }

TEST(MomentInversion, TheMethodsOwnCases) {
  Eigen::MatrixXd one(1, 1);
  one << 1e-12;  // order 1 has no tolerance
  MomentInverse r = InvertMomentMatrix(Dd(one));
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_DOUBLE_EQ(r.inverse(0, 0).value(), 1e12);
  EXPECT_EQ(r.determinant, 1e-12);

  Eigen::MatrixXd tiny(2, 2);
  tiny << 1e-12, 0, 0, 1;
  EXPECT_TRUE(InvertMomentMatrix(Dd(tiny)).singular());

  Eigen::MatrixXd d(2, 2);
  d << 2, 0, 0, 3;
  r = InvertMomentMatrix(Dd(d));
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.inverse(0, 0).value(), 0.5);
  EXPECT_DOUBLE_EQ(r.inverse(1, 1).value(), 1.0 / 3);
  EXPECT_EQ(r.determinant, 6);

  Eigen::MatrixXd a(3, 3), expected(3, 3);
  a << 4, 7, 2, 3, 6, 1, 2, 5, 3;
  expected << 13, -11, -5, -7, 8, 2, 3, -6, 3;
  r = InvertMomentMatrix(Dd(a));
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_TRUE(r.inverse.ToDouble().isApprox(expected / 9, 1e-15));
  EXPECT_DOUBLE_EQ(r.determinant, 9);

  // Row 2 beats 100 times the zero pivot and is subtracted (a zero
  // diagonal counts as negative): the determinant keeps its sign.
  Eigen::MatrixXd swap(2, 2);
  swap << 0, 1, 1, 0;
  r = InvertMomentMatrix(Dd(swap));
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.inverse.ToDouble(), swap);
  EXPECT_EQ(r.determinant, -1);

  Eigen::MatrixXd edge(2, 2);
  edge << 1e-10, 0, 0, 1;  // a pivot of exactly the tolerance passes
  EXPECT_FALSE(InvertMomentMatrix(Dd(edge)).singular());

  Eigen::MatrixXd rank1(2, 2);
  rank1 << 1, 2, 2, 4;
  r = InvertMomentMatrix(Dd(rank1));
  EXPECT_EQ(r.status, NumericStatus::NumericalIssue);
  EXPECT_EQ(r.determinant, 0);
}

TEST(MomentInversion, ScaledPivotsDoNotDependOnUnits) {
  // A regressor measured in units a million times too large: its second
  // moment is 1e-12, which the unscaled tolerance takes for a zero pivot.
  Eigen::MatrixXd m(2, 2);
  m << 1e-12, 3e-13, 3e-13, 1;
  EXPECT_TRUE(InvertMomentMatrix(Dd(m)).singular());
  const MomentInverse r = InvertMomentMatrix(Dd(m), kRegressionInversion);
  ASSERT_EQ(r.status, NumericStatus::Success);
  Eigen::MatrixXd expected(2, 2);
  const double det = 1e-12 - 9e-26;
  expected << 1 / det, -3e-13 / det, -3e-13 / det, 1e-12 / det;
  EXPECT_TRUE(r.inverse.ToDouble().isApprox(expected, 1e-15));
  EXPECT_DOUBLE_EQ(r.determinant, det);

  // Two regressors that share all but 1e-15 of their second moment still
  // pass; shares of 1e-24 do not.
  for (const double share : {1e-15, 1e-24}) {
    DoubleDoubleMatrix c(2, 2);
    c(0, 0) = c(1, 1) = 1.0;
    c(0, 1) = c(1, 0) = Sqrt(DoubleDouble(1.0) - DoubleDouble(share));
    const MomentInverse s = InvertMomentMatrix(c, kRegressionInversion);
    EXPECT_EQ(s.singular(), share < 1e-20) << share;
    if (!s.singular()) {
      EXPECT_NEAR(s.inverse(0, 0).value() * share, 1.0, 1e-12);
    }
  }
}

TEST(MomentInversion, ADependentColumnIsRefusedThoughARowBelowIsBroughtIn) {
  // Column 2 shares all but `share` of its second moment with column 1, and
  // column 3 holds 1e-13 of what is left: 1e-13 beats 100 times a pivot of
  // 1e-24, and the sum of the two rows would pass. A saddle's zero pivot
  // says nothing of dependence, and its row is brought in as before.
  for (const double share : {1e-15, 1e-24}) {
    DoubleDoubleMatrix c(3, 3);
    c(0, 0) = c(1, 1) = c(2, 2) = 1.0;
    c(0, 1) = c(1, 0) = Sqrt(DoubleDouble(1.0) - DoubleDouble(share));
    c(1, 2) = c(2, 1) = 1e-13;
    EXPECT_EQ(InvertMomentMatrix(c, kRegressionInversion).singular(), share < 1e-20) << share;
  }
  Eigen::MatrixXd saddle(3, 3);
  saddle << 1, 0, 0, 0, 0, 1, 0, 1, 0;
  const MomentInverse r = InvertMomentMatrix(Dd(saddle));
  ASSERT_EQ(r.status, NumericStatus::Success);
  EXPECT_EQ(r.inverse.ToDouble(), saddle);
}

}  // namespace
}  // namespace tav
