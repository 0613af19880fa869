// The F distribution's tail probability and critical values against
// Boost.Math, and the values the method defines.
#include "num/distributions/f_distribution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <cmath>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::RelAbs;

double BoostUpper(double x, int k, int m) {
  return boost::math::cdf(boost::math::complement(boost::math::fisher_f(k, m), x));
}

// The method rounds x and then the beta argument z = m/(m + x k) to single
// precision, which near z = 1 (large m, small x k) moves the probability by
// up to 6e-5 of itself: that is the suite's arithmetic, kept as it is. So
// the routine is checked at the z it forms, against Boost's incomplete beta
// function. There the continued fraction's stopping rule separates them: it
// stops once the last change is below 3e-7 of the value, and where the
// fraction converges slowly (shapes of some tens, z near the switch point
// between the two branches) the remaining error reaches 1e-4 of the tail
// the fraction computes, p or 1 - p (found over a grid of k, m from 1 to
// 500 and x from 0.01 to 100; the absolute error stays below 5e-6, under
// the five decimals the programs print). LogGamma adds about 2e-10.
test::Tolerance FractionTolerance(double p) { return Abs(1e-4 * std::min(p, 1 - p) + 1e-12); }

double BoostAtTheMethodsArgument(double x, int k, int m) {
  const float xs = static_cast<float>(x);
  const float z = static_cast<float>(static_cast<double>(m) / (m + static_cast<double>(xs) * k));
  return boost::math::ibeta(m / 2.0, k / 2.0, static_cast<double>(z));
}

TEST(FDistribution, UpperTailMatchesBoost) {
  const int dfs[] = {1, 2, 3, 5, 10, 30, 97, 250, 500};
  const double xs[] = {0.01, 0.2, 0.7, 1, 1.5, 2.5, 4, 8, 20, 60};
  for (int k : dfs)
    for (int m : dfs)
      for (double x : xs) {
        const DistributionValue p = FUpperPChecked(x, k, m);
        ASSERT_EQ(p.status, NumericStatus::Success);
        const double atZ = BoostAtTheMethodsArgument(x, k, m);
        EXPECT_CLOSE(p.value, atZ, FractionTolerance(atZ)) << "x " << x << " k " << k << " m " << m;
        // Against the exact tail the single-precision argument adds its share.
        EXPECT_CLOSE(p.value, BoostUpper(x, k, m), RelAbs(2e-4, 5e-6)) << "x " << x << " k " << k << " m " << m;
        EXPECT_DOUBLE_EQ(FCDF(x, k, m), 1 - p.value);
      }
}

TEST(FDistribution, TheMethodsOwnValues) {
  EXPECT_EQ(FUpperP(0, 3, 7), 1);
  EXPECT_EQ(FUpperP(-2, 3, 7), 1);
  EXPECT_EQ(FUpperP(9e-8, 3, 7), 1);
  EXPECT_EQ(FCDF(0, 3, 7), 0);
  for (double x : {0.5, 2.0, 6.0}) {
    EXPECT_EQ(FUpperP(x, 3, 600), ChiSquareUpperP(3 * x, 3)) << x;
    EXPECT_EQ(FUpperP(x, 600, 5), ChiSquareCDF(5 / x, 5)) << x;
  }
  EXPECT_EQ(FCritical(1, 10, 5), 4.96484375);
  EXPECT_EQ(FCritical(3, 501, 5), ChiSquareCritical(3, 5) / 3);
  EXPECT_EQ(FCritical(3, 501, 10), ChiSquareCritical(3, 10) / 3);
  EXPECT_TRUE(std::isnan(FUpperP(1, 0, 5)));
  EXPECT_TRUE(std::isnan(FCritical(2, 5, 0)));
  EXPECT_TRUE(std::isnan(FCritical(2, 5, 100)));
}

TEST(FDistribution, CriticalValuesMeetTheirLevelWithinTheBisectionTolerance) {
  // The search stops at the first midpoint whose tail probability is within
  // 1e-5 of the level, so the value is judged by its probability.
  for (int k : {1, 2, 4, 9, 30})
    for (int m : {3, 12, 60, 400})
      for (double level : {10.0, 5.0, 1.0}) {
        const DistributionValue c = FCriticalChecked(k, m, level);
        ASSERT_EQ(c.status, NumericStatus::Success);
        EXPECT_LE(std::fabs(FUpperP(c.value, k, m) - level / 100), 1e-5) << k << " " << m << " " << level;
        EXPECT_CLOSE(BoostUpper(c.value, k, m), level / 100, Abs(1.1e-5)) << k << " " << m << " " << level;
        EXPECT_GT(c.iterations, 2);
      }
}

TEST(FDistribution, IncompleteBetaEnds) {
  EXPECT_EQ(IncompleteBeta(2.f, 3.f, -0.1f), 0);
  EXPECT_EQ(IncompleteBeta(2.f, 3.f, 1.1f), 1);
  EXPECT_EQ(IncompleteBeta(2.f, 3.f, 0.f), 0);
  EXPECT_EQ(IncompleteBeta(2.f, 3.f, 1.f), 1);
  // I(x; 1, 1) = x, and with the t distribution's shape 1/2 as a double.
  EXPECT_NEAR(IncompleteBeta(1.f, 1.f, 0.3f), 0.3f, 1e-7);
  EXPECT_NEAR(IncompleteBeta(0.5f, 0.5, 0.5f), 0.5, 1e-7);
}

}  // namespace
}  // namespace tav
