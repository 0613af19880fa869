#include "num/distributions/distributions.h"

#include "num/core/not_a_number.h"
#include "tests/support/tolerance.h"

#include <gtest/gtest.h>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace tav {
namespace {

using test::Abs;
using test::Rel;
using test::RelAbs;

const boost::math::normal kStandardNormal;

// How close NormalCDF comes to the true value, by region:
// - |x| < 5, power series: it stops once two partial sums agree to 1e-15,
//   and its terms alternate in sign and reach about exp(x^2/2)/x^2 before
//   they fall (near 1e3 at |x| = 5), each carrying a rounding error of
//   about 1e-16 of itself; the cancellation leaves absolute errors up to
//   about 2e-11 at |x| = 5 and near 1e-16 for small |x|.
// - |x| >= 5, tail series: stopped at the same absolute 1e-15, so small tail
//   values have only their leading digits (NormalCDF(-6) is off by 2e-7
//   relative); where that series cannot get there (|x| below about 5.7)
//   erfc gives the tail to full relative accuracy.
test::Tolerance NormalTolerance(double x) {
  if (std::fabs(x) < 5) return Abs(1e-15 + 1e-16 * std::exp(x * x / 2));
  return RelAbs(1e-13, 1e-15);
}

TEST(DistributionNormal, MatchesBoostWithinTheSeriesAccuracy) {
  for (int i = -10000; i <= 10000; i += 7) {
    const double x = i / 1000.0;
    const DistributionValue r = NormalCDFChecked(x);
    ASSERT_EQ(r.status, NumericStatus::Success) << x;
    EXPECT_CLOSE(r.value, boost::math::cdf(kStandardNormal, x), NormalTolerance(x)) << "x = " << x;
  }
}

TEST(DistributionNormal, ReferenceValues) {
  struct Case {
    double x, expected;
    test::Tolerance tol;
  };
  const Case cases[] = {
      {0, 0.5, Abs(0)},
      {10.0000001, 1, Abs(0)},
      {-10.0000001, 0, Abs(0)},
      {9, 0.999999999999999, Abs(0)},   // 1 - Q(9) rounds to 1 and is clipped
      {10, 0.999999999999999, Abs(0)},  // +-10 still go through the series
      {-10, 7.61996e-24, Rel(1e-5)},
      {1.959963984540, 0.975, Abs(3e-15)},
      {-1, 0.158655253931457, Abs(1e-15)},
      {-6, 9.86588e-10, Rel(1e-6)},  // the tail series value, 2e-7 above the true one
      // The tail series never converges here; its last partial sum was
      // 5.9985e-7, more than twice the true value.
      {-5, 2.866515718791939e-7, Rel(1e-12)},
      {5, 1 - 2.866515718791939e-7, Abs(1e-16)},
      // b^2/2 underflows: the series is its first term alone.
      {1e-160, 0.5, Abs(0)},
      {-4.9e-324, 0.5, Abs(0)},
  };
  for (const Case& c : cases) EXPECT_CLOSE(NormalCDF(c.x), c.expected, c.tol) << "x = " << c.x;

  const DistributionValue nan = NormalCDFChecked(kNaN);
  EXPECT_EQ(nan.status, NumericStatus::InvalidInput);
  EXPECT_TRUE(std::isnan(nan.value));
}

TEST(DistributionNormal, TwoSidedPValue) {
  EXPECT_EQ(NormalTwoSidedP(0), 1);
  EXPECT_CLOSE(NormalTwoSidedP(9), 1.998e-15, Rel(1e-3));  // floor from the upper clip
  EXPECT_EQ(NormalTwoSidedP(20), 0);
  EXPECT_EQ(NormalTwoSidedP(10.5), 0);
  for (double x : {0.3, 1.0, 1.959963984540, 2.5, 3.7, 4.9, 5.3, 6.5}) {
    EXPECT_EQ(NormalTwoSidedP(-x), NormalTwoSidedP(x));
    // Twice the normal error, plus one rounding of 2 - 2 Phi.
    const test::Tolerance t = NormalTolerance(x);
    EXPECT_CLOSE(NormalTwoSidedP(x), 2 * boost::math::cdf(complement(kStandardNormal, x)),
                 RelAbs(t.rel, 2 * t.abs + 4.5e-16))
        << "x = " << x;
  }
  EXPECT_TRUE(std::isnan(NormalTwoSidedP(kNaN)));
}

// The suite's own incomplete gamma function stops at a relative change of
// 3e-7 on the last series term or continued-fraction step. Where the
// continued fraction converges slowly (small a, x near a - 1) the error left
// is several times that last step: about 4e-6 relative at a = 1.5, well
// under 1e-6 elsewhere. The smaller tail is formed as 1 minus the larger,
// which adds an absolute error of one rounding near 1 (2.3e-16).
constexpr double kGammaRelative = 5e-6;
const test::Tolerance kChiSquareTolerance = RelAbs(kGammaRelative, 2.3e-16);

// Chi-square is exact in double precision for every df, each tail computed
// on its own: no single-precision argument, no normal approximation from
// 500 degrees, no cut-off near 0.
TEST(DistributionChiSquare, BothTailsMatchBoostForEveryDegreesOfFreedom) {
  for (int df : {1, 2, 3, 4, 5, 7, 10, 20, 50, 100, 200, 499, 500, 1000, 30000}) {
    const boost::math::chi_squared chi2(df);
    for (double q = 1e-12; q < 0.9; q *= 3) {
      for (double x : {quantile(chi2, q), quantile(complement(chi2, q)), 7.123456789}) {
        const DistributionValue lower = ChiSquareCDFChecked(x, df);
        const DistributionValue upper = ChiSquareUpperPChecked(x, df);
        ASSERT_EQ(lower.status, NumericStatus::Success) << df << " " << x;
        EXPECT_CLOSE(lower.value, boost::math::cdf(chi2, x), RelAbs(1e-12, 1e-300)) << "df = " << df << ", x = " << x;
        EXPECT_CLOSE(upper.value, boost::math::cdf(complement(chi2, x)), RelAbs(1e-12, 1e-300))
            << "df = " << df << ", x = " << x;
      }
    }
  }
  EXPECT_CLOSE(ChiSquareUpperP(5, 1), 0.0253473, Abs(5e-8));
  EXPECT_CLOSE(ChiSquareUpperP(3, 1), 0.0832645, Abs(5e-8));
}

TEST(DistributionChiSquare, EndsAndInvalidArguments) {
  for (int df : {1, 2, 3, 40, 2000}) EXPECT_EQ(ChiSquareCDF(0, df), 0) << df;
  EXPECT_GT(ChiSquareCDF(5e-8, 1), 1e-4);
  EXPECT_GT(ChiSquareUpperP(1000, 3), 0);
  EXPECT_EQ(ChiSquareCDF(std::numeric_limits<double>::infinity(), 7), 1);
  // df 0 is the point mass at 0.
  EXPECT_EQ(ChiSquareCDF(1e-7, 0), 1);
  EXPECT_EQ(ChiSquareCDF(12, 0), 1);
  EXPECT_EQ(ChiSquareUpperP(0, 0), 1);

  for (const DistributionValue& r : {ChiSquareCDFChecked(kNaN, 4), ChiSquareCDFChecked(3, -1),
                                     ChiSquareUpperPChecked(3, -2), ChiSquareUpperPChecked(kNaN, 1)}) {
    EXPECT_EQ(r.status, NumericStatus::InvalidInput);
    EXPECT_TRUE(std::isnan(r.value));
  }
}

// The critical value's upper tail is the level to the last bits, on the
// suite's tail and on the oracle's, at every df (the normal approximation
// that once stood in from 500 degrees put 552.02 for the 5 % value of 500
// degrees, which is 552.07).
TEST(DistributionCritical, UpperTailIsTheLevel) {
  for (int df : {1, 2, 3, 6, 15, 60, 250, 499, 500, 1200}) {
    for (double level : {0.001, 0.1, 1.0, 5.0, 10.0, 50.0, 90.0, 99.9, 99.99}) {
      const DistributionValue c = ChiSquareCriticalChecked(df, level);
      ASSERT_EQ(c.status, NumericStatus::Success) << df << " " << level;
      EXPECT_GT(c.iterations, 0);
      const double L = level / 100;
      EXPECT_CLOSE(ChiSquareUpperP(c.value, df), L, test::Rel(1e-12)) << df << " " << level;
      EXPECT_CLOSE(c.value, quantile(complement(boost::math::chi_squared(df), L)), test::Rel(1e-11))
          << df << " " << level;
    }
  }
}

TEST(DistributionCritical, LevelsAndDegreesOutsideTheDomainAreReported) {
  struct Case {
    int df;
    double level;
  };
  const Case cases[] = {{1, 0}, {1, 100}, {3, -5}, {3, 150}, {2, kNaN}, {0, 5}, {-3, 5}};
  for (const Case& c : cases) {
    const DistributionValue r = ChiSquareCriticalChecked(c.df, c.level);
    EXPECT_EQ(r.status, NumericStatus::InvalidInput) << c.df << " " << c.level;
    EXPECT_TRUE(std::isnan(r.value));
  }
}

TEST(DistributionGamma, IncompleteGammaAgainstBoost) {
  // Non-half-integer a go through the Lanczos log-gamma (about 2e-10
  // absolute), far below the 3e-7 stopping tolerance. a = 5000 needs more
  // than the first budget of 100 iterations just below x = a, so the restarts
  // are exercised. a below 1 is left out: with the switch at x = a - 1 every
  // x goes to the continued fraction, which converges so slowly for x much
  // smaller than 1 that the stopping rule ends it early (5e-4 relative at
  // a = 0.3, x = 0.003); the suite passes a = df/2 >= 1.5 only.
  for (double a : {1.0, 1.5, 2.7, 17.25, 120.5, 5000.0}) {
    for (double f : {0.01, 0.3, 0.9, 0.99, 1.0, 1.01, 1.1, 2.0, 5.0}) {
      const double x = f * a;
      const DistributionValue r = IncompleteGammaChecked(a, x);
      ASSERT_EQ(r.status, NumericStatus::Success) << a << " " << x;
      const double p = boost::math::gamma_p(a, x);
      const double q = boost::math::gamma_q(a, x);
      // Compared on the smaller tail, where the relative tolerance lives.
      if (p <= q)
        EXPECT_CLOSE(r.value, p, kChiSquareTolerance) << "a = " << a << ", x = " << x;
      else
        EXPECT_CLOSE(1 - r.value, q, kChiSquareTolerance) << "a = " << a << ", x = " << x;
    }
  }
  EXPECT_GT(IncompleteGammaChecked(5000, 4990).iterations, 100);
}

TEST(DistributionGamma, IncompleteGammaOutcomes) {
  EXPECT_EQ(IncompleteGamma(3, 0), 0);
  EXPECT_EQ(IncompleteGamma(-1, -2), 0);  // x <= 0 is tested first
  EXPECT_EQ(IncompleteGamma(2, std::numeric_limits<double>::infinity()), 1);
  for (double a : {0.0, -1.5}) {
    const DistributionValue r = IncompleteGammaChecked(a, 2);
    EXPECT_EQ(r.status, NumericStatus::InvalidInput);
    EXPECT_EQ(r.value, -1);
  }
  EXPECT_EQ(IncompleteGammaChecked(kNaN, 2).status, NumericStatus::InvalidInput);

  // With its restarts taken away, a case that needs more than 100
  // iterations stops and says so, with the last value reached.
  const DistributionValue capped = IncompleteGammaChecked(5000, 4990, {.maxRestarts = 0});
  EXPECT_EQ(capped.status, NumericStatus::NoConvergence);
  EXPECT_EQ(capped.iterations, 100);
  EXPECT_TRUE(std::isfinite(capped.value));
  EXPECT_EQ(IncompleteGammaChecked(5000, 4990).status, NumericStatus::Success);
}

TEST(DistributionGamma, LogGamma) {
  // The six-term Lanczos series is good to about 2e-10 in ln Gamma (its
  // coefficients carry ten digits).
  for (double x = 0.013; x < 300; x *= 1.029) {
    if (std::floor(2 * x) == 2 * x) continue;
    EXPECT_CLOSE(LogGamma(x), boost::math::lgamma(x), Abs(2.5e-10)) << "x = " << x;
  }
  EXPECT_CLOSE(LogGamma(2.7), 0.4348206, Abs(5e-8));
  EXPECT_CLOSE(LogGamma(0.3), 1.0957980, Abs(5e-8));

  // Whole and half-whole x are sums of up to a few hundred logarithms, each
  // rounded once; their errors stay near one rounding of the total.
  for (double x = 0.5; x <= 400; x += 0.5) {
    EXPECT_CLOSE(LogGammaHalfInteger(x), boost::math::lgamma(x), RelAbs(2e-15, 2e-15)) << "x = " << x;
    EXPECT_EQ(LogGamma(x), LogGammaHalfInteger(x));
  }
  EXPECT_DOUBLE_EQ(LogGammaHalfInteger(0.5), std::log(std::sqrt(4 * std::atan(1.0))));
  EXPECT_EQ(LogGammaHalfInteger(1), 0);
  EXPECT_EQ(LogGammaHalfInteger(2), 0);
  EXPECT_CLOSE(LogGammaHalfInteger(2.5e6), boost::math::lgamma(2.5e6), Rel(1e-15));

  for (double x : {0.0, -0.5, -1.0, -2.3, kNaN}) {
    EXPECT_TRUE(std::isnan(LogGamma(x))) << x;
    EXPECT_TRUE(std::isnan(LogGammaHalfInteger(x))) << x;
  }
  EXPECT_TRUE(std::isnan(LogGammaHalfInteger(2.3)));
}

}  // namespace
}  // namespace tav
