// The distributions program's functions and critical values against SciPy
// (tests/reference/tailprob/, the values R's pnorm, pt, pcauchy, pchisq, pf
// and their quantiles give): the t, chi-square and F functions to the
// reference's own accuracy, the normal one to the digits the program prints.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "num/distributions/critical_tables.h"
#include "num/distributions/critical_values.h"
#include "num/distributions/dickey_fuller.h"
#include "num/distributions/f_distribution.h"
#include "num/distributions/t_value_rebuild.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

struct TailprobDistributionsReferenceRow {
  std::string distribution;
  int k = 0, m = 0;
  double a = 0, b = 0, c = 0;  // x, cdf, upper; or level, quantile, slope
};

std::vector<TailprobDistributionsReferenceRow> Reference(const std::string& file) {
  std::vector<TailprobDistributionsReferenceRow> rows;
  for (const auto& cells : test::ReferenceCells("tailprob", file)) {
    if (cells.size() != 6 || cells[0].empty() || cells[0][0] == '#' || cells[0] == "distribution") continue;
    rows.push_back({cells[0], std::stoi(cells[1]), std::stoi(cells[2]), test::ReferenceCellNumber(cells[3]),
                    test::ReferenceCellNumber(cells[4]), test::ReferenceCellNumber(cells[5])});
  }
  EXPECT_GT(rows.size(), 100u) << file;
  return rows;
}

// Whether ours, printed with d decimals, reads as the reference printed so:
// the same rounded value, or the two lie so close to a rounding boundary
// between them that within half a unit of the last digit either print is
// right.
::testing::AssertionResult SamePrint(double ours, double reference, int d) {
  const double unit = std::pow(10.0, -d);
  const double a = std::nearbyint(ours / unit), b = std::nearbyint(reference / unit);
  if (a == b) return ::testing::AssertionSuccess();
  const double boundary = (std::max(a, b) - 0.5) * unit;
  if (std::fabs(ours - reference) <= unit / 2 && std::min(ours, reference) <= boundary &&
      boundary <= std::max(ours, reference))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ours << " prints otherwise than " << reference << " with " << d
                                       << " decimals";
}

TEST(TailProbDistributions, FunctionsAndPValuesAgreeWithTheReference) {
  for (const TailprobDistributionsReferenceRow& r : Reference("distribution_values.csv")) {
    SCOPED_TRACE(r.distribution + " k " + std::to_string(r.k) + " m " + std::to_string(r.m) + " x " +
                 std::to_string(r.a));
    const double x = r.a;
    double cdf = 0, upper = 0;
    if (r.distribution == "normal") {
      cdf = NormalCDF(x);
      upper = NormalTwoSidedP(std::fabs(x));
    } else if (r.distribution == "t" || r.distribution == "cauchy") {
      cdf = TCDF(x, r.k);
      upper = TTwoSidedP(std::fabs(x), r.k);
    } else if (r.distribution == "chisquare") {
      const DistributionValue v = ChiSquareCDFChecked(x, r.k);
      ASSERT_EQ(v.status, NumericStatus::Success);
      cdf = v.value;
      upper = ChiSquareUpperP(x, r.k);
    } else {
      const DistributionValue v = FUpperPChecked(x, r.k, r.m);
      ASSERT_EQ(v.status, NumericStatus::Success);
      upper = v.value;
      cdf = FCDF(x, r.k, r.m);
    }
    // The normal distribution function is the suite's series, good to the
    // printed digits; the t, chi-square and F functions are exact in double
    // precision for every k and m (F with 600 degrees included), each tail
    // formed on its own, so they agree with the reference to its own
    // accuracy, the smallest tails included.
    if (r.distribution == "normal") {
      EXPECT_TRUE(SamePrint(cdf, r.b, 5));
      EXPECT_TRUE(SamePrint(upper, r.c, 5));
      continue;
    }
    EXPECT_CLOSE(cdf, r.b, test::Rel(1e-11));
    EXPECT_CLOSE(upper, r.c, test::Rel(1e-11));
  }
}

// The search narrows its bracket to neighbouring doubles, so the critical
// value is the quantile to the precision of the tail probability. SciPy's
// inverse t function stops short of that, up to 5e-9 of the value off (the
// t quantile with one degree at 0.1 %, 636.619249432, is the Cauchy value
// 1 / tan(0.0005 pi) = 636.619248769 there), so the values are held to
// 1e-8; the digits shown are held to the exact quantiles in
// tests/text/distributions/shown_critical_values_test.cpp.
TEST(TailProbDistributions, CriticalValuesAreTheQuantiles) {
  for (const TailprobDistributionsReferenceRow& r : Reference("critical_values.csv")) {
    SCOPED_TRACE(r.distribution + " k " + std::to_string(r.k) + " m " + std::to_string(r.m) + " level " +
                 std::to_string(r.a));
    DistributionValue c;
    if (r.distribution == "normal") {
      c = NormalCriticalChecked(r.a);
    } else if (r.distribution == "cauchy") {
      c = CauchyCriticalChecked(r.a);
    } else if (r.distribution == "t") {
      c = TCriticalChecked(r.k, r.a);
    } else if (r.distribution == "chisquare") {
      c = ChiSquareCriticalChecked(r.k, r.a);
    } else {
      c = FCriticalChecked(r.k, r.m, r.a);
    }
    ASSERT_EQ(c.status, NumericStatus::Success);
    EXPECT_CLOSE(c.value, r.b, test::Rel(1e-8));
  }
}

TEST(TailProbDistributions, ExactValuesAndSymmetry) {
  for (int k : {1, 5, 100, 32767}) EXPECT_EQ(TTwoSidedP(0, k), 1) << k;
  EXPECT_NEAR(TCDF(-2, 10), 1 - TCDF(2, 10), 1e-16);
  EXPECT_NEAR(TCDF(-1, 1), 0.25, 1e-15);
  EXPECT_NEAR(TCDF(1, 1), 0.75, 1e-15);
  EXPECT_TRUE(std::isnan(TTwoSidedP(1, 0)));
  EXPECT_EQ(FUpperP(0, 3, 7), 1);
  EXPECT_EQ(FCDF(0, 3, 7), 0);
  // The Cauchy quantile in closed form, 1 / tan(pi L / 2), to the precision
  // with which L itself is held (near L = 1 a unit in its last place moves
  // the quantile by 1e-12 of itself).
  for (double level : {5.0, 0.01, 99.99})
    EXPECT_CLOSE(CauchyCritical(level), 1 / std::tan(std::numbers::pi / 2 * (level / 100)), test::Rel(2e-12)) << level;
}

TEST(TailProbDistributions, EverySearchRefusesALevelOutsideZeroToHundred) {
  for (double level : {0.0, 100.0, -5.0, 150.0, std::nan("")}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(NormalCriticalChecked(level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(CauchyCriticalChecked(level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(TCriticalChecked(10, level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(TCriticalChecked(600, level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(ChiSquareCriticalChecked(3, level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(FCriticalChecked(2, 7, level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(FCriticalChecked(2, 700, level).status, NumericStatus::InvalidInput);
    EXPECT_EQ(DickeyFullerRecordForLevel(level), 0);
  }
  // The extreme levels the forms pass end at a value.
  for (double level : {0.01, 99.99}) {
    EXPECT_EQ(FCriticalChecked(7, 3, level).status, NumericStatus::Success) << level;
    EXPECT_EQ(CauchyCriticalChecked(level).status, NumericStatus::Success) << level;
    EXPECT_EQ(ChiSquareCriticalChecked(1, level).status, NumericStatus::Success) << level;
  }
}

TEST(TailProbDistributions, ChiSquareWithOneDegreeIsTwicePhiOfTheRootLessOne) {
  for (double x : {0.01, 0.5, 1.0, 3.84, 10.0})
    EXPECT_NEAR(ChiSquareCDF(x, 1), 2 * NormalCDF(std::sqrt(x)) - 1, 1e-14) << x;
}

TEST(TailProbDistributions, DickeyFullerTableAddresses) {
  EXPECT_EQ(DickeyFullerColumn(1), 4);
  EXPECT_EQ(DickeyFullerColumn(3), 6);
  EXPECT_EQ(DickeyFullerColumn(4), 1);
  EXPECT_EQ(DickeyFullerColumn(6), 3);
  EXPECT_EQ(DickeyFullerColumn(7), 0);
  EXPECT_EQ(DickeyFullerCaseName(2), "tau 2");
  EXPECT_EQ(DickeyFullerCaseName(5), "rho 2");
  const std::pair<double, int> records[] = {{5, 500},   {0.01, 1},     {0.004, 1},      {0.005, 1}, {0.025, 2},
                                            {0.035, 4}, {99.99, 9999}, {99.996, 10000}, {50, 5000}};
  for (const auto& [level, record] : records) EXPECT_EQ(DickeyFullerRecordForLevel(level), record) << level;
  EXPECT_FLOAT_EQ(static_cast<float>(DickeyFullerQuantileInHundredths(-2.8649f).value), -2.86f);
  EXPECT_FLOAT_EQ(static_cast<float>(DickeyFullerQuantileInHundredths(1.255f).value), 1.25f);  // 125.49999 in float
  EXPECT_EQ(DickeyFullerQuantileInHundredths(327.67f).status, NumericStatus::Success);
  EXPECT_EQ(DickeyFullerQuantileInHundredths(400.f).status, NumericStatus::InvalidInput);

  std::vector<float> column(kDickeyFullerRecords);
  for (int r = 0; r < kDickeyFullerRecords; ++r) column[static_cast<size_t>(r)] = -5 + 0.001f * static_cast<float>(r);
  EXPECT_EQ(DickeyFullerCDFFromColumn(-6, column).value, 0);
  EXPECT_EQ(DickeyFullerCDFFromColumn(6, column).value, 1);
  // -5 + 0.001 r <= 0 for the first 5001 records: 50.01 rounds to 50.
  EXPECT_DOUBLE_EQ(DickeyFullerCDFFromColumn(0, column).value, 0.5);
  EXPECT_EQ(DickeyFullerCDFFromColumn(0, std::span<const float>(column).first(10)).status, NumericStatus::InvalidInput);
}

TEST(TailProbTables, CellsAreTheSingleValues) {
  const std::vector<double> levels = {5, 1, 0.5};
  const CriticalTable chi = ChiSquareCriticalTable(3, levels);
  const CriticalTable t = TCriticalTable(3, levels);
  ASSERT_EQ(chi.status, NumericStatus::Success);
  ASSERT_EQ(t.status, NumericStatus::Success);
  for (int m = 1; m <= 3; ++m)
    for (size_t j = 0; j < levels.size(); ++j) {
      EXPECT_EQ(chi.values(m - 1, static_cast<int>(j)), ChiSquareCritical(m, levels[j]));
      EXPECT_EQ(t.values(m - 1, static_cast<int>(j)), TCritical(m, levels[j]));
    }
  const std::vector<int> ks = TableSteps(1, 2, 7), ms = TableSteps(3, 4, 12);
  EXPECT_EQ(ks, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(ms, (std::vector<int>{3, 7, 11}));
  const CriticalTable f = FCriticalTable(ks, ms, 5);
  ASSERT_EQ(f.status, NumericStatus::Success);
  for (size_t i = 0; i < ms.size(); ++i)
    for (size_t j = 0; j < ks.size(); ++j)
      EXPECT_EQ(f.values(static_cast<int>(i), static_cast<int>(j)), FCritical(ks[j], ms[i], 5));
}

TEST(TailProbTables, RefusedBeyondTheirStoresAndCancelledBetweenCells) {
  const std::vector<double> one = {5};
  EXPECT_EQ(ChiSquareCriticalTable(101, one).status, NumericStatus::InvalidInput);
  EXPECT_EQ(TCriticalTable(0, one).status, NumericStatus::InvalidInput);
  EXPECT_EQ(TCriticalTable(3, std::vector<double>(101, 5.0)).status, NumericStatus::InvalidInput);
  EXPECT_EQ(TCriticalTable(3, std::vector<double>{5, 0}).status, NumericStatus::InvalidInput);
  EXPECT_EQ(FCriticalTable(std::vector<int>{1}, TableSteps(1, 1, 101), 5).status, NumericStatus::InvalidInput);
  std::atomic<bool> cancel{true};
  const CriticalTable c = FCriticalTable(std::vector<int>{1, 2}, std::vector<int>{1, 2}, 5, &cancel);
  EXPECT_TRUE(c.cancelled);
  EXPECT_TRUE(std::isnan(c.values(0, 0)));
}

// The largest table the form makes, 10000 F critical values, at each
// level it offers. How fast it comes is timed by
// bench/critical_tables_bench.cpp.
TEST(TailProbTables, AHundredByHundredFTableIsWholeAtEveryLevel) {
  const std::vector<int> all = TableSteps(1, 1, 100);
  for (double level : {10.0, 5.0, 1.0}) {
    const CriticalTable f = FCriticalTable(all, all, level);
    ASSERT_EQ(f.status, NumericStatus::Success);
    EXPECT_EQ(f.values.rows(), 100) << level;
    EXPECT_EQ(f.values.cols(), 100) << level;
    EXPECT_TRUE(f.values.allFinite()) << level;
  }
}

TEST(TailProbTables, FTableOptionsAreMadeConsistent) {
  struct Case {
    int k, m;
    FTableOptions in, out;
  };
  const Case cases[] = {
      {5, 1, {1, 1, 1, 1}, {1, 1, 1, 1}},     {10, 1, {10, 1, 1, 1}, {1, 1, 1, 1}},  // a lower bound at k
      {10, 1, {8, 1, 5, 1}, {8, 1, 1, 1}},                                           // 10 - 8 + 1 < 5
      {10, 1, {8, 1, 3, 1}, {8, 1, 3, 1}},                                           // 10 - 8 + 1 >= 3
      {10, 20, {0, 25, 10, 0}, {1, 1, 1, 1}},                                        // below 1, at or above the bound
      {10, 20, {4, 6, 2, 7}, {4, 6, 2, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeFTableOptions(c.k, c.m, c.in), c.out) << c.k << " " << c.m;
}

TEST(TailProbTables, NormalTableEndsWithAWholeRow) {
  const std::pair<double, double> snaps[] = {{3, 2.99}, {0.05, 0.09}, {0.2, 0.19}, {3.05, 2.99}, {10, 9.99}};
  for (const auto& [z, snapped] : snaps) EXPECT_NEAR(SnapNormalTableMaximum(z), snapped, 1e-12) << z;
  EXPECT_EQ(NormalTableLastRow(2.99), 29);
  EXPECT_EQ(NormalTableLastRow(0.09), 0);
  EXPECT_EQ(NormalTableLastRow(0.19), 1);
  EXPECT_EQ(NormalTableLastRow(0), -1);
  EXPECT_EQ(NormalTableLastRow(-1), -1);
  EXPECT_EQ(NormalTableLastRow(kNormalTableLimit), -1);
  EXPECT_EQ(NormalTableLastRow(3276.69), 32766);
  const Eigen::MatrixXd v = NormalTableValues(29);
  ASSERT_EQ(v.rows(), 30);
  EXPECT_EQ(v(29, 9), NormalCDF(0.1 * 29 + 0.01 * 9));
  EXPECT_EQ(v(0, 0), 0.5);
}

TEST(TailProbRebuild, TValueForAnotherNull) {
  struct Case {
    double b, b0, t;
    NumericStatus status;
    double signedT, rebuilt;
  };
  const Case cases[] = {
      {0.5, 0.2, 2.5, NumericStatus::Success, 2.5, 1.5},
      {0.5, 0.2, -2.5, NumericStatus::Success, 2.5, 1.5},
      {-0.5, 0.2, 2.5, NumericStatus::Success, -2.5, -3.5},
      {0.5, 0, 2.5, NumericStatus::InvalidInput, 0, 0},  // the null the t-value was made for
      {0.5, 0.2, 0, NumericStatus::InvalidInput, 0, 0},
      {0, 0.2, 2.5, NumericStatus::InvalidInput, 0, 0},  // no standard error to stand on
  };
  for (const Case& c : cases) {
    const RebuiltTValue r = RebuildTValue(c.b, c.b0, c.t);
    EXPECT_EQ(r.status, c.status) << c.b << " " << c.b0 << " " << c.t;
    if (c.status != NumericStatus::Success) continue;
    EXPECT_DOUBLE_EQ(r.t, c.signedT);
    EXPECT_NEAR(r.rebuilt, c.rebuilt, 1e-12);
  }
}

}  // namespace
}  // namespace tav
