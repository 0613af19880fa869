// The ARMA filter against a plain stage-by-stage recursion (exactly) and
// against scipy's lfilter of the product polynomials
// (tests/reference/arima/arma_filter.py), and its partial and failing uses.
#include "num/timeseries/arma_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// The recursion written out with a fresh output vector per stage.
std::vector<double> DirectRecursion(std::vector<double> x, const std::vector<double>& c, const ArmaLagLists& lags,
                                    int s) {
  size_t next = 0;
  const auto ar = [&](const std::vector<int>& group, int step) {
    std::vector<double> y(x.size());
    const size_t first = next;
    next += group.size();
    for (size_t t = 0; t < x.size(); ++t) {
      y[t] = x[t];
      for (size_t i = 0; i < group.size(); ++i) {
        const long from = static_cast<long>(t) - group[i] * step;
        if (from >= 0) y[t] = y[t] - c[first + i] * x[static_cast<size_t>(from)];
      }
    }
    x = y;
  };
  const auto ma = [&](const std::vector<int>& group, int step) {
    std::vector<double> y(x.size());
    const size_t first = next;
    next += group.size();
    for (size_t t = 0; t < x.size(); ++t) {
      y[t] = x[t];
      for (size_t i = 0; i < group.size(); ++i) {
        const long from = static_cast<long>(t) - group[i] * step;
        if (from >= 0) y[t] = y[t] + c[first + i] * y[static_cast<size_t>(from)];
      }
    }
    x = y;
  };
  ar(lags.ar, 1);
  ar(lags.seasonalAr, s);
  ma(lags.ma, 1);
  ma(lags.seasonalMa, s);
  return x;
}

struct ArmaFilterCase {
  const char* name;
  int season;
  ArmaLagLists lags;
  std::vector<double> coefficients;
};

const std::vector<ArmaFilterCase>& Cases() {
  static const std::vector<ArmaFilterCase> cases = {
      {"ar13_sar1_s4", 4, {{1, 3}, {1}, {}, {}}, {0.5, -0.2, 0.3}},
      {"ma1_sma1_s12", 12, {{}, {}, {1}, {1}}, {0.4, 0.6}},
      {"full_s4", 4, {{1, 2}, {2}, {1, 5}, {1}}, {0.6, 0.1, -0.25, -0.3, 0.2, 0.5}},
      {"arma11", 1, {{1}, {}, {1}, {}}, {0.7, -0.4}},
  };
  return cases;
}

TEST(ArmaFilter, EqualsTheDirectRecursionExactlyAndLfilterToRounding) {
  const auto input = test::ArimaReferenceColumns("arma_filter_input.csv");
  const auto expected = test::ArimaReferenceColumns("arma_filter.csv");
  ASSERT_EQ(input.size(), 1u);
  ASSERT_EQ(expected.size(), Cases().size());
  for (size_t k = 0; k < Cases().size(); ++k) {
    const ArmaFilterCase& c = Cases()[k];
    SCOPED_TRACE(c.name);
    std::vector<double> e = input[0];
    ASSERT_TRUE(ArmaFilter(e, c.coefficients, c.lags, c.season).ok());
    const std::vector<double> direct = DirectRecursion(input[0], c.coefficients, c.lags, c.season);
    ASSERT_EQ(e.size(), expected[k].size());
    for (size_t t = 0; t < e.size(); ++t) {
      EXPECT_EQ(e[t], direct[t]) << "t = " << t + 1;
      EXPECT_CLOSE(e[t], expected[k][t], test::RelAbs(1e-12, 1e-13)) << "t = " << t + 1;
    }
  }
}

// The filter splits each stage at its longest lag and carries z(t - 1) in
// a register; the output and the fused sum of squares must still equal the
// plain recursion bit for bit, for lag lists in any order, repeated lags,
// lags beyond the series and every number of coefficients in use.
TEST(ArmaFilter, SplitStagesAndFusedSumEqualThePlainRecursionExactly) {
  std::vector<double> input(300);
  for (size_t t = 0; t < input.size(); ++t) input[t] = std::sin(0.7 * static_cast<double>(t)) + 0.01 * t;
  const std::vector<ArmaFilterCase> table = {
      {"ma21", 1, {{}, {}, {2, 1}, {}}, {0.3, -0.45}},
      {"ar3121_ma131", 1, {{3, 1, 2}, {}, {1, 3, 1}, {}}, {0.2, 0.3, -0.1, 0.4, 0.1, -0.2}},
      {"ar4_ma5", 1, {{1, 2, 3, 4}, {}, {1, 2, 3, 4, 5}, {}}, {0.1, 0.1, 0.1, 0.1, -0.1, 0.1, -0.1, 0.1, -0.1}},
      {"sar_sma_s12", 12, {{1}, {1, 2}, {2}, {1}}, {0.5, 0.2, 0.1, -0.3, 0.6}},
      {"lags_beyond", 1, {{400}, {}, {350, 1}, {}}, {0.5, 0.5, 0.25}},
      {"ma_lag1_last", 4, {{}, {}, {5, 3, 1}, {2}}, {0.1, -0.2, 0.3, 0.4}},
      // An AR and an MA stage alone, which the out-of-place sum runs as one pass.
      {"ar12_ma12", 1, {{1, 2}, {}, {1, 2}, {}}, {0.5, 0.2, 0.3, -0.2}},
      {"ar1_ma1", 1, {{1}, {}, {1}, {}}, {0.7, -0.4}},
      {"ar2_ma1", 1, {{2}, {}, {1}, {}}, {0.3, 0.6}},
      {"ar4_ma13", 1, {{4}, {}, {1, 3}, {}}, {0.3, 0.6, -0.2}},
      {"ar12_ma312", 1, {{1, 2}, {}, {3, 1, 2}, {}}, {0.2, 0.1, 0.3, 0.4, -0.3}},
      {"ar1_ma23", 1, {{1}, {}, {2, 3}, {}}, {-0.5, 0.25, 0.1}},
  };
  for (const ArmaFilterCase& c : table) {
    for (size_t used = 0; used <= c.coefficients.size(); ++used) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(used) + " coefficients");
      const std::vector<double> coefficients(c.coefficients.begin(), c.coefficients.begin() + used);
      const ArmaUsedCounts n = ArmaCountsInUse(c.lags, static_cast<int>(used));
      const ArmaLagLists cut{{c.lags.ar.begin(), c.lags.ar.begin() + n.ar},
                             {c.lags.seasonalAr.begin(), c.lags.seasonalAr.begin() + n.seasonalAr},
                             {c.lags.ma.begin(), c.lags.ma.begin() + n.ma},
                             {c.lags.seasonalMa.begin(), c.lags.seasonalMa.begin() + n.seasonalMa}};
      const std::vector<double> direct = DirectRecursion(input, coefficients, cut, c.season);
      double directSum = 0;
      for (double v : direct) directSum += v * v;
      std::vector<double> e = input, f = input;
      double sum = -1;
      ASSERT_TRUE(ArmaFilter(e, coefficients, c.lags, c.season).ok());
      ASSERT_TRUE(ArmaFilterSumOfSquares(f, coefficients, c.lags, c.season, sum).ok());
      EXPECT_EQ(e, direct);
      EXPECT_EQ(f, direct);
      EXPECT_EQ(sum, directSum);
      std::vector<double> out(input.size(), -7.0);
      double outSum = -1;
      ASSERT_TRUE(ArmaFilterSumOfSquares(input, out, coefficients, c.lags, c.season, outSum).ok());
      EXPECT_EQ(out, direct);
      EXPECT_EQ(outSum, directSum);
    }
  }
}

TEST(ArmaFilter, SmallSeriesFollowTheSignConventions) {
  struct Small {
    ArmaLagLists lags;
    std::vector<double> coefficients, u, e;
    int season;
  };
  const std::vector<Small> table = {
      {{{1}, {}, {}, {}}, {0.5}, {1, 1, 1}, {1, 0.5, 0.5}, 1},
      {{{}, {}, {1}, {}}, {0.5}, {1, 0, 0}, {1, 0.5, 0.25}, 1},
      // a seasonal AR lag enters only after s observations
      {{{}, {1}, {}, {}}, {0.5}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 4.5, 5}, 4},
      // a lag beyond the series drops all its terms
      {{{7}, {}, {}, {}}, {0.9}, {1, 2, 3}, {1, 2, 3}, 1},
      // with one coefficient for an AR and a seasonal AR lag only the AR lag filters
      {{{1}, {1}, {}, {}}, {0.5}, {1, 1, 1, 1, 1}, {1, 0.5, 0.5, 0.5, 0.5}, 4},
      // coefficients beyond the lags are not used; none leave u as it is
      {{{1}, {}, {}, {}}, {0.5, 9.0}, {2, 2}, {2, 1}, 1},
      {{{1}, {}, {1}, {}}, {}, {2, 3}, {2, 3}, 1},
  };
  for (const Small& s : table) {
    std::vector<double> u = s.u;
    ASSERT_TRUE(ArmaFilter(u, s.coefficients, s.lags, s.season).ok());
    EXPECT_EQ(u, s.e);
  }
  const ArmaUsedCounts used = ArmaCountsInUse({{1, 2}, {1}, {1}, {1, 2}}, 4);
  EXPECT_EQ(used.ar, 2);
  EXPECT_EQ(used.seasonalAr, 1);
  EXPECT_EQ(used.ma, 1);
  EXPECT_EQ(used.seasonalMa, 0);
}

TEST(ArmaFilter, ReportsBadLagsAndOverflowWithTheStage) {
  std::vector<double> u = {1, 2, 3};
  ArmaFilterStatus st = ArmaFilter(u, std::vector<double>{0.5}, {{}, {3000}, {}, {}}, 12);
  EXPECT_EQ(st.fault, ArmaFilterFault::InvalidLag);
  EXPECT_EQ(st.stage, ArmaFilterStage::SeasonalAr);
  st = ArmaFilter(u, std::vector<double>{0.5}, {{0}, {}, {}, {}}, 1);
  EXPECT_EQ(st.fault, ArmaFilterFault::InvalidLag);
  st = ArmaFilter(u, std::vector<double>{std::numeric_limits<double>::quiet_NaN()}, {{1}, {}, {}, {}}, 1);
  EXPECT_EQ(st.fault, ArmaFilterFault::InvalidCoefficients);

  // An explosive MA inverse overflows: the failure names the MA stage.
  std::vector<double> w(400, 1.0);
  st = ArmaFilter(w, std::vector<double>{1e10}, {{}, {}, {1}, {}}, 1);
  EXPECT_EQ(st.fault, ArmaFilterFault::NotFinite);
  EXPECT_TRUE(st.FailedInMovingAverage());
  // The fused sum fails the same way and leaves its output alone.
  std::vector<double> w2(400, 1.0);
  double sum = -1;
  st = ArmaFilterSumOfSquares(w2, std::vector<double>{0.5, 1e10}, {{1}, {}, {1}, {}}, 1, sum);
  EXPECT_EQ(st.fault, ArmaFilterFault::NotFinite);
  EXPECT_EQ(st.stage, ArmaFilterStage::Ma);
  EXPECT_EQ(sum, -1);
  // Out of place in one pass, each overflow still names its own stage, the
  // AR one first when both overflow, and a bad MA lag comes after the AR
  // stage's overflow as it does stage by stage.
  std::vector<double> out(400);
  for (const auto& [level, coefficients, lags, stage, fault] :
       std::vector<std::tuple<double, std::vector<double>, ArmaLagLists, ArmaFilterStage, ArmaFilterFault>>{
           {1.0, {0.5, 1e10}, {{1}, {}, {1}, {}}, ArmaFilterStage::Ma, ArmaFilterFault::NotFinite},
           {1e300, {1e10, 1e10}, {{1}, {}, {1}, {}}, ArmaFilterStage::Ar, ArmaFilterFault::NotFinite},
           {1e300, {1e10, 0.5}, {{1}, {}, {0}, {}}, ArmaFilterStage::Ar, ArmaFilterFault::NotFinite},
           {1.0, {0.5, 0.5}, {{1}, {}, {0}, {}}, ArmaFilterStage::Ma, ArmaFilterFault::InvalidLag}}) {
    const std::vector<double> in(400, level);
    sum = -1;
    st = ArmaFilterSumOfSquares(in, out, coefficients, lags, 1, sum);
    EXPECT_EQ(st.fault, fault);
    EXPECT_EQ(st.stage, stage);
    EXPECT_EQ(sum, -1);
  }
  // An overflow deep inside a long series, where the AR stage takes two
  // observations a step, names the AR stage too.
  for (const size_t at : {200u, 201u}) {
    std::vector<double> longer(400, 1.0);
    longer[at] = 1e300;
    st = ArmaFilter(longer, std::vector<double>{-1e10, 0.5}, {{1, 2}, {}, {}, {}}, 1);
    EXPECT_EQ(st.fault, ArmaFilterFault::NotFinite);
    EXPECT_EQ(st.stage, ArmaFilterStage::Ar);
  }
  std::vector<double> big = {1e308, 1e308};
  st = ArmaFilter(big, std::vector<double>{-10.0}, {{1}, {}, {}, {}}, 1);
  EXPECT_EQ(st.fault, ArmaFilterFault::NotFinite);
  EXPECT_EQ(st.stage, ArmaFilterStage::Ar);
  EXPECT_FALSE(st.FailedInMovingAverage());
}

}  // namespace
}  // namespace tav
