// The Phillips-Perron, KPSS and Cauchy-type statistics on two real series
// against gretl (KPSS, tests/reference/unitroot/unitroot_gretl.inp) and a
// numpy re-implementation of their formulas (long_run_tests.py); the cases
// that leave no statistic; the trend tests' invariance to a linear trend at
// n = 10000, which an unscaled cubic trend system would lose.
#include "num/unitroot/long_run_tests.h"

#include <gtest/gtest.h>

#include <cmath>

#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "tests/num/unitroot/unitroot_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

TEST(LongRunTests, AgreeWithTheReferencesOnRealSeries) {
  const auto numpy = test::UnitRootTable("long_run_tests.csv");
  const auto gretl = test::UnitRootTable("unitroot_kpss.csv");
  for (int s : {1, 2}) {
    const std::vector<double> y = test::UnitRootSeries(s);
    for (int m : {0, 4}) {
      SCOPED_TRACE("series " + std::to_string(s) + " m " + std::to_string(m));
      for (int type : {1, 2, 3}) {
        const auto pp = PhillipsPerronStatistic(y, type, m);
        ASSERT_TRUE(pp);
        EXPECT_CLOSE(pp->z, numpy.at({s, type, m, "z"}), Rel(1e-10));
        EXPECT_CLOSE(pp->alpha, numpy.at({s, type, m, "alpha"}), Rel(1e-12));
      }
      for (int type : {1, 2}) {
        const auto k = KpssStatistic(y, type, m);
        ASSERT_TRUE(k);
        EXPECT_EQ(*k, static_cast<double>(static_cast<float>(gretl.at({s, type, m, "kpss"}))));
      }
      const auto c = CauchyLevelStatistics(y, m);
      ASSERT_TRUE(c);
      for (int i = 0; i < 4; ++i)
        EXPECT_CLOSE((*c)[static_cast<size_t>(i)], numpy.at({s, 4, m, "T" + std::to_string(i + 1)}), Rel(1e-6));
    }
    const auto trend = CauchyTrendStatistics(y);
    ASSERT_TRUE(trend);
    EXPECT_CLOSE((*trend)[0], numpy.at({s, 5, 0, "T5"}), Rel(1e-9));
    EXPECT_CLOSE((*trend)[1], numpy.at({s, 5, 0, "T6"}), Rel(1e-9));
  }
}

TEST(LongRunTests, DegenerateSeriesGiveNoStatistic) {
  const std::vector<double> constant(30, 2.5);
  std::vector<double> linear, quadratic;
  for (int t = 1; t <= 30; ++t) {
    linear.push_back(1 + 0.5 * t);
    quadratic.push_back(0.1 * t * t);
  }
  for (int type : {1, 2, 3}) EXPECT_FALSE(PhillipsPerronStatistic(constant, type, 2)) << type;
  EXPECT_FALSE(PhillipsPerronStatistic(std::vector<double>{1, 2}, 1, 0));
  EXPECT_FALSE(KpssStatistic(constant, 1, 3));
  EXPECT_FALSE(KpssStatistic(linear, 2, 3));
  EXPECT_TRUE(KpssStatistic(linear, 1, 3));
  EXPECT_FALSE(CauchyTrendStatistics(linear));     // no detrended variation
  EXPECT_FALSE(CauchyTrendStatistics(quadratic));  // a cubic fit with nothing left
  EXPECT_FALSE(CauchyTrendStatistics(std::vector<double>{1, 3, 2}));
}

// Tests 1-4 name the cause that leaves them without statistics: an exactly
// linear series is its own AR(1) fit (also when its steps are not exact in
// binary), which is neither a constant series nor a mean equal to that of
// the first half.
TEST(LongRunTests, CauchyLevelTestsSayWhyThereAreNoStatistics) {
  std::vector<double> linear, inexactLinear;
  for (int t = 1; t <= 30; ++t) {
    linear.push_back(1 + 0.5 * t);
    inexactLinear.push_back(0.1 + 0.3 * t);
  }
  const struct {
    const char* name;
    std::vector<double> y;
    CauchyLevelFailure failure;
  } cases[] = {
      {"constant", std::vector<double>(30, 2.5), CauchyLevelFailure::Constant},
      {"linear", linear, CauchyLevelFailure::ExactAr1},
      {"linear, inexact steps", inexactLinear, CauchyLevelFailure::ExactAr1},
      {"mean of the first half", {0, 2, 1, 1, 0, 2}, CauchyLevelFailure::EqualHalfMean},
      {"two observations", {1, 2}, CauchyLevelFailure::TooShort},
  };
  for (const auto& c : cases) EXPECT_EQ(CauchyLevelStatistics(c.y, 2).failure, c.failure) << c.name;
}

TEST(LongRunTests, TrendTestsIgnoreALinearTrendAtTenThousandObservations) {
  SeededUniform uniform(11);
  PolarNormal normal;
  std::vector<double> walk, shifted;
  double level = 0;
  for (int t = 1; t <= 10000; ++t) {
    level += normal(uniform);
    walk.push_back(level);
    shifted.push_back(level + 1e4 + 3.0 * t);
  }
  const auto a = CauchyTrendStatistics(walk);
  const auto b = CauchyTrendStatistics(shifted);
  ASSERT_TRUE(a && b);
  EXPECT_CLOSE((*b)[0], (*a)[0], Rel(1e-8));
  EXPECT_CLOSE((*b)[1], (*a)[1], Rel(1e-8));
}

}  // namespace
}  // namespace tav
