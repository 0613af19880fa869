// The F distribution's tail probabilities and critical values against
// Boost.Math.
#include "num/distributions/f_distribution.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <limits>

#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::RelAbs;

double BoostUpper(double x, int k, int m) {
  return boost::math::cdf(boost::math::complement(boost::math::fisher_f(k, m), x));
}

// The tail is the incomplete beta function in double precision for every k
// and m (the reference values of tests/reference/tailprob/ check it against
// an independent implementation); here both tails are held to the
// library's distribution, evaluated in extended precision, over a grid that
// reaches past 500 degrees, where approximations once stood in.
TEST(FDistribution, BothTailsMatchBoostForEveryDegreesOfFreedom) {
  const int dfs[] = {1, 2, 3, 5, 10, 30, 97, 250, 500, 501, 600, 5000};
  const double xs[] = {0.01, 0.2, 0.5, 0.7, 1, 1.5, 2.5, 4, 8, 20, 60};
  for (int k : dfs)
    for (int m : dfs)
      for (double x : xs) {
        const DistributionValue p = FUpperPChecked(x, k, m);
        ASSERT_EQ(p.status, NumericStatus::Success);
        const boost::math::fisher_f f(k, m);
        EXPECT_CLOSE(p.value, BoostUpper(x, k, m), RelAbs(1e-12, 1e-300)) << "x " << x << " k " << k << " m " << m;
        EXPECT_CLOSE(FCDF(x, k, m), boost::math::cdf(f, x), RelAbs(1e-12, 1e-300))
            << "x " << x << " k " << k << " m " << m;
      }
}

TEST(FDistribution, EndsAndInvalidArguments) {
  EXPECT_EQ(FUpperP(0, 3, 7), 1);
  EXPECT_EQ(FUpperP(-2, 3, 7), 1);
  EXPECT_EQ(FCDF(0, 3, 7), 0);
  EXPECT_EQ(FUpperP(std::numeric_limits<double>::infinity(), 3, 7), 0);
  EXPECT_TRUE(std::isnan(FUpperP(1, 0, 5)));
  EXPECT_TRUE(std::isnan(FCritical(2, 5, 0)));
  EXPECT_TRUE(std::isnan(FCritical(2, 5, 100)));
}

TEST(FDistribution, CriticalValuesMeetTheirLevelToTheLastBits) {
  for (int k : {1, 2, 4, 9, 30, 600})
    for (int m : {1, 3, 12, 60, 400, 501})
      for (double level : {10.0, 5.0, 1.0, 0.01}) {
        const DistributionValue c = FCriticalChecked(k, m, level);
        ASSERT_EQ(c.status, NumericStatus::Success);
        EXPECT_CLOSE(FUpperP(c.value, k, m), level / 100, test::Rel(1e-12)) << k << " " << m << " " << level;
      }
}

}  // namespace
}  // namespace tav
