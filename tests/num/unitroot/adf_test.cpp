// The ADF regression, its lag-reduction Wald tests and the criteria under
// the null hypothesis on two real series against gretl
// (tests/reference/unitroot/unitroot_gretl.inp), and the failures that
// leave no statistic.
#include "num/unitroot/adf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "num/unitroot/dickey_fuller_simulation.h"
#include "tests/num/unitroot/unitroot_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

TEST(AdfRegression, AgreesWithGretlOnRealSeries) {
  const auto ref = test::UnitRootTable("unitroot_adf.csv");
  for (int s : {1, 2}) {
    const std::vector<double> z = test::UnitRootSeries(s);
    for (int type : {1, 2, 3})
      for (int p : {0, 4}) {
        SCOPED_TRACE("series " + std::to_string(s) + " type " + std::to_string(type) + " p " + std::to_string(p));
        const auto at = [&](const std::string& item) { return ref.at({s, type, p, item}); };
        const AdfRegression r = AdfTestRegression(z, type, p);
        ASSERT_EQ(r.failure, AdfFailure::None);
        EXPECT_EQ(r.N, static_cast<int>(at("N")));
        ASSERT_EQ(r.k, p + type);
        for (int i = 0; i < r.k; ++i) {
          EXPECT_CLOSE(r.b[static_cast<size_t>(i)], at("b" + std::to_string(i + 1)), RelAbs(1e-10, 1e-13));
          EXPECT_CLOSE(r.t[static_cast<size_t>(i)], at("t" + std::to_string(i + 1)), RelAbs(1e-10, 1e-11));
        }
        EXPECT_CLOSE(r.tValue(), at("tau"), Rel(1e-10));
        EXPECT_CLOSE(std::sqrt(r.s2), at("se"), Rel(1e-10));
        EXPECT_CLOSE(r.r2, at("r2"), RelAbs(1e-10, 1e-12));
        for (int q = 0; q < p; ++q) {
          const AdfWald w = AdfLagReductionWald(r, q);
          ASSERT_FALSE(w.singular);
          EXPECT_EQ(w.df, p - q);
          EXPECT_CLOSE(w.W, at("wald" + std::to_string(q)), Rel(1e-10));
        }
        for (int q = 0; p > 0 && q <= p; ++q) {
          const AdfCriteria c = AdfNullCriteria(z, type, q);
          ASSERT_TRUE(c.defined);
          EXPECT_CLOSE(c.ac, at("ac" + std::to_string(q)), Rel(1e-10));
          EXPECT_CLOSE(c.hq, at("hq" + std::to_string(q)), Rel(1e-10));
          EXPECT_CLOSE(c.sc, at("sc" + std::to_string(q)), Rel(1e-10));
        }
        // The simulation's closed forms give the same statistics at p = 0.
        if (p == 0) {
          const auto df = DickeyFullerStatistics(z);
          EXPECT_CLOSE(df[static_cast<size_t>(type + 2)], r.tValue(), Rel(1e-9));
          EXPECT_CLOSE(df[static_cast<size_t>(type - 1)], r.N * r.b[0], Rel(1e-9));
        }
      }
  }
}

TEST(AdfRegression, DegenerateSeriesGiveNoStatistic) {
  const std::vector<double> constant(20, 3.0), linear = [] {
    std::vector<double> v;
    for (int t = 1; t <= 20; ++t) v.push_back(0.5 * t);
    return v;
  }();
  const struct {
    const std::vector<double>* z;
    int type, p;
    AdfFailure failure;
  } cases[] = {
      {&constant, 2, 0, AdfFailure::Singular},        // z(t-1) is the intercept
      {&constant, 1, 1, AdfFailure::Singular},        // the lag is a column of zeros
      {&constant, 1, 0, AdfFailure::ExactFit},        // the differences are all 0
      {&linear, 2, 0, AdfFailure::ExactFit},          // the intercept fits every difference
      {&linear, 1, 0, AdfFailure::EqualDifferences},  // no R-square about a constant mean
      {&linear, 3, 0, AdfFailure::Singular},          // z(t-1) is a combination of 1 and t
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " p " + std::to_string(c.p));
    EXPECT_EQ(AdfTestRegression(*c.z, c.type, c.p).failure, c.failure);
  }
  // n = 2p + type + 1 leaves N = k; one observation more is the shortest tested.
  const std::vector<double> z = test::UnitRootSeries(1);
  for (int type : {1, 2, 3})
    for (int p : {0, 3}) {
      const int n = 2 * p + type + 1;
      EXPECT_EQ(AdfTestRegression(std::span(z).first(static_cast<size_t>(n)), type, p).failure,
                AdfFailure::TooFewObservations);
      EXPECT_EQ(AdfTestRegression(std::span(z).first(static_cast<size_t>(n + 1)), type, p).failure, AdfFailure::None);
      EXPECT_GE(AdfLargestLag(n + 1, type), p);
      EXPECT_LT(AdfLargestLag(n, type), p);
    }
}

}  // namespace
}  // namespace tav
