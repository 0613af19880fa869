// Chebyshev time polynomials, regular and detrended: the worked values of
// the documentation, high-precision reference values made by Gram-Schmidt,
// and the orthonormality and projection properties checked with Eigen.
#include "num/regression/time_polynomials.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// Columns of orders 0..m at t = 1..n.
Eigen::MatrixXd DetrendedColumns(int n, int m) {
  Eigen::MatrixXd d(n, m + 1);
  DetrendedChebishevCache cache;
  for (int k = 0; k <= m; ++k)
    for (int t = 1; t <= n; ++t) d(t - 1, k) = cache.value(t, k, n, m);
  return d;
}

TEST(TimePolynomials, WorkedValuesForSixObservations) {
  // Six decimals as the documentation gives them, n = 6 and m = 4.
  const double regular1[] = {1.366025, 1, 0.366025, -0.366025, -1, -1.366025};
  const double detrended[3][6] = {{-1.463850, -0.878310, -0.292770, 0.292770, 0.878310, 1.463850},
                                  {-0.910689, 1.267415, 0.751201, -0.751201, -1.267415, 0.910689},
                                  {1.224745, 0, -1.224745, -1.224745, 0, 1.224745}};
  for (int t = 1; t <= 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_CLOSE(ChebPolValue(t, 1, 6), regular1[t - 1], test::Abs(5e-7));
    for (int k = 1; k <= 3; ++k) EXPECT_CLOSE(DetrChebPolValue(t, k, 6, 4), detrended[k - 1][t - 1], test::Abs(5e-7));
    EXPECT_EQ(ChebPolValue(t, 0, 6), 1.0);
    EXPECT_EQ(DetrChebPolValue(t, 0, 6, 4), 1.0);
  }
}

// How far the detrended polynomials of even order may lie from exact
// projections. The closed-form coefficients b(j) are the inner products of
// t/n with the regular polynomials only for the exact pi; the suite's pi is
// 3.2e-15 short of it, and the division by a(h) and s(h), which shrink as the
// order nears n, magnifies that gap, to about 3e-11 for the n and m below.
// (The same arithmetic with the double nearest to pi stays below 2e-12.) A
// fault in a coefficient moves the values by far more than this.
constexpr double kProjectionGap = 5e-11;

TEST(TimePolynomials, AgreeWithGramSchmidtReference) {
  // tests/reference/regression/time_polynomials.py: the same functions in
  // 50-digit arithmetic, the detrended ones by Gram-Schmidt. The regular
  // polynomials and the odd detrended ones are single cosines, exact to the
  // rounding of their argument (about 1e-15 for orders up to 8); the even
  // detrended ones differ from the exact projections as kProjectionGap says.
  std::istringstream csv(test::ReadWholeFile(std::string(TAVOLIN_TEST_REFERENCE) + "/regression/time_polynomials.csv"));
  std::string line;
  std::getline(csv, line);
  int rows = 0;
  DetrendedChebishevCache cache;
  while (std::getline(csv, line)) {
    std::vector<double> f;
    std::stringstream fields(line);
    for (std::string s; std::getline(fields, s, ',');) f.push_back(std::stod(s));
    ASSERT_EQ(f.size(), 6u) << line;
    const int n = static_cast<int>(f[0]), m = static_cast<int>(f[1]), t = static_cast<int>(f[2]),
              k = static_cast<int>(f[3]);
    SCOPED_TRACE(line);
    EXPECT_CLOSE(ChebPolValue(t, k, n), f[4], test::Abs(1e-13));
    const bool projection = k >= 2 && k % 2 == 0;
    EXPECT_CLOSE(cache.value(t, k, n, m), f[5], test::Abs(projection ? kProjectionGap : 1e-13));
    ++rows;
  }
  EXPECT_EQ(rows, 6 * 5 + 40 * 9);
}

TEST(TimePolynomials, DetrendedColumnsAreOrthonormal) {
  // Orders 0..m are orthonormal under (1/n) sum over t, so in particular
  // orders 2.. are orthogonal to the constant (order 0) and the
  // standardized trend (order 1). Up to order n - 2: beyond it the trend
  // lies in the span of the regular odd orders and nothing is left.
  struct Case {
    int n, m;
    double tolerance;
  };
  const std::vector<Case> cases = {
      {40, 8, kProjectionGap},
      {25, 10, kProjectionGap},
      // Order n - 2, where s(h) is smallest: the gap of the suite's pi is
      // magnified most (6.3e-11 here; 2.8e-12 with the double nearest pi).
      {8, 6, 2 * kProjectionGap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " m=" << c.m);
    const Eigen::MatrixXd d = DetrendedColumns(c.n, c.m);
    const Eigen::MatrixXd gram = d.transpose() * d / c.n;
    EXPECT_LT((gram - Eigen::MatrixXd::Identity(c.m + 1, c.m + 1)).cwiseAbs().maxCoeff(), c.tolerance);
  }
  // The regular ones of orders 1..n-1 are orthonormal among themselves and to 1.
  const int n = 12;
  Eigen::MatrixXd c(n, n);
  for (int k = 0; k < n; ++k)
    for (int t = 1; t <= n; ++t) c(t - 1, k) = ChebPolValue(t, k, n);
  EXPECT_LT((c.transpose() * c / n - Eigen::MatrixXd::Identity(n, n)).cwiseAbs().maxCoeff(), 1e-12);
}

TEST(TimePolynomials, EvenOrderIsTheResidualOfARegression) {
  // Independently of the closed-form coefficients: regress the regular
  // polynomial of order 2h - 1 on 1, t and the regular odd orders below it
  // (Householder QR), scale the residual to mean square 1.
  const int n = 37, m = 9;
  const Eigen::MatrixXd d = DetrendedColumns(n, m);
  for (int h = 1; 2 * h <= m; ++h) {
    Eigen::MatrixXd z(n, h + 1);
    Eigen::VectorXd y(n);
    for (int t = 1; t <= n; ++t) {
      z(t - 1, 0) = 1;
      z(t - 1, 1) = t;
      for (int j = 1; j < h; ++j) z(t - 1, 1 + j) = ChebPolValue(t, 2 * j - 1, n);
      y(t - 1) = ChebPolValue(t, 2 * h - 1, n);
    }
    const Eigen::VectorXd beta = z.householderQr().solve(y);
    Eigen::VectorXd r = y - z * beta;
    r /= std::sqrt(r.squaredNorm() / n);
    EXPECT_LT((r - d.col(2 * h)).cwiseAbs().maxCoeff(), kProjectionGap) << "order " << 2 * h;
  }
}

TEST(TimePolynomials, OddOrdersAndTheTrend) {
  const int n = 40, m = 8;
  double sum = 0, squares = 0;
  for (int t = 1; t <= n; ++t) {
    EXPECT_EQ(DetrChebPolValue(t, 3, n, m), ChebPolValue(t, 2, n));
    EXPECT_EQ(DetrChebPolValue(t, 7, n, m), ChebPolValue(t, 6, n));
    const double trend = DetrChebPolValue(t, 1, n, m);
    sum += trend;
    squares += trend * trend;
  }
  EXPECT_NEAR(sum / n, 0.0, 1e-14);
  EXPECT_NEAR(squares / n, 1.0, 1e-14);
}

TEST(TimePolynomials, CoefficientsAreKeptPerLengthAndOrder) {
  DetrendedChebishevCache cache;
  for (int k = 0; k <= 6; ++k)
    for (int t = 1; t <= 30; ++t) (void)cache.value(t, k, 30, 6);
  EXPECT_EQ(cache.fills(), 1);
  (void)cache.value(1, 2, 31, 6);
  (void)cache.value(1, 2, 31, 8);
  (void)cache.value(2, 2, 31, 8);
  EXPECT_EQ(cache.fills(), 3);
  // Coefficients for orders up to 6 cover h = 1..4 (M = 4): order 8 is
  // there, order 10 is not.
  const DetrendedChebishevCoefficients c = ComputeDetrendedChebishevCoefficients(30, 6);
  ASSERT_EQ(c.status, NumericStatus::Success);
  EXPECT_EQ(c.b.size(), 4u);
  EXPECT_FALSE(std::isnan(DetrChebPolValue(3, 8, c)));
  EXPECT_TRUE(std::isnan(DetrChebPolValue(3, 10, c)));
}

TEST(TimePolynomials, TooShortASeriesHasNoDetrendedPolynomials) {
  // a(1) = (n^2 - 1) / (12 n^2) is 0 for n = 1: no even order exists.
  const DetrendedChebishevCoefficients one = ComputeDetrendedChebishevCoefficients(1, 4);
  EXPECT_EQ(one.status, NumericStatus::InvalidInput);
  EXPECT_TRUE(one.b.empty());
  EXPECT_TRUE(std::isnan(DetrChebPolValue(1, 2, one)));
  EXPECT_EQ(DetrChebPolValue(1, 0, one), 1.0);
  EXPECT_EQ(ComputeDetrendedChebishevCoefficients(10, -1).status, NumericStatus::InvalidInput);
}

}  // namespace
}  // namespace tav
