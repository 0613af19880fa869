// The complex unit root statistic, its table lookups and the AR(p) tests at
// chosen cycles, on the log of the monthly airline passengers against the
// numpy re-implementation and gretl's ols (tests/reference/unitroot/complex).
#include "num/unitroot/complex_unit_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

std::vector<double> Passengers() {
  std::vector<double> y;
  for (const auto& row : test::ReferenceCells("unitroot/complex", "complex_series.csv"))
    if (row.size() == 2 && row[0] != "obs") y.push_back(test::ReferenceCellNumber(row[1]));
  return y;
}

std::vector<std::vector<double>> Complex(const std::string& name) {
  return test::ReferenceNumberRows("unitroot/complex", name);
}

TEST(ComplexRootPeriodogram, AgreesWithTheDefinitionOnBothGrids) {
  const std::vector<double> y = Passengers();
  ASSERT_EQ(y.size(), 144u);
  const StandardizedPeriodogram cycles = PeriodogramOnCycles(y);
  ASSERT_EQ(cycles.status, NumericStatus::Success);
  const auto ref = Complex("complex_periodogram_cycles.csv");
  ASSERT_EQ(cycles.rhoHat.size(), ref.size());
  // The ordinates span nine decades; the smallest carry the cancellation of
  // sums of about 800, so they are compared on the scale of the sums.
  for (size_t k = 0; k < ref.size(); ++k) {
    EXPECT_CLOSE(cycles.radius[k], ref[k][1], Rel(1e-15));
    EXPECT_CLOSE(cycles.rhoHat[k], ref[k][2], RelAbs(1e-10, 1e-9)) << "k " << k + 1;
  }
  const StandardizedPeriodogram grid = PeriodogramOnGrid(y, 500);
  ASSERT_EQ(grid.status, NumericStatus::Success);
  const auto gridRef = Complex("complex_periodogram_grid.csv");
  ASSERT_EQ(grid.rhoHat.size(), gridRef.size());
  for (size_t k = 0; k < gridRef.size(); ++k) {
    EXPECT_CLOSE(grid.radius[k], gridRef[k][1], Rel(1e-15));
    EXPECT_CLOSE(GridCyclePeriod(static_cast<int>(k + 1), 500), gridRef[k][2], Rel(1e-15));
    EXPECT_CLOSE(grid.rhoHat[k], gridRef[k][3], RelAbs(1e-10, 1e-9)) << "k " << k + 1;
  }
  // Unit frequency 2 pi: the sum of the raw values, 2 n mean^2 / s2.
  EXPECT_CLOSE(cycles.rhoHat[0], 2 * 144 * cycles.mean * cycles.mean / cycles.variance, Rel(1e-12));
}

// How fast the finest grid comes is timed by bench/critical_tables_bench.cpp.
TEST(ComplexRootPeriodogram, FinestGridOfTwoThousandObservationsIsWhole) {
  std::vector<double> y(2000);
  for (size_t t = 0; t < y.size(); ++t)
    y[t] = std::sin(0.3 * static_cast<double>(t)) + 0.001 * static_cast<double>(t % 7);
  const StandardizedPeriodogram p = PeriodogramOnGrid(y, 5000);
  ASSERT_EQ(p.status, NumericStatus::Success);
  ASSERT_EQ(p.rhoHat.size(), 5000u);
  EXPECT_TRUE(std::all_of(p.rhoHat.begin(), p.rhoHat.end(), [](double r) { return std::isfinite(r); }));
}

TEST(ComplexRootStatistic, IsTheLargestRhoHatOverNOfTheChosenCycles) {
  const std::vector<double> y = Passengers();
  const auto ref = Complex("complex_statistic.csv");
  for (double set = 1; set <= 4; ++set) {
    std::vector<double> periods;
    std::vector<double> expected;
    double largest = 0;
    for (const auto& row : ref)
      if (row[0] == set) {
        periods.push_back(row[1]);
        expected.push_back(row[2]);
        largest = row[3];
      }
    const ComplexRootStatistic s = ComputeComplexRootStatistic(y, periods);
    ASSERT_EQ(s.status, NumericStatus::Success);
    for (size_t i = 0; i < periods.size(); ++i) {
      EXPECT_CLOSE(s.radius[i], 2 * std::numbers::pi / periods[i], Rel(1e-15));
      EXPECT_CLOSE(s.rhoOverN[i], expected[i], Rel(1e-7));  // kept as a 32-bit float
    }
    EXPECT_EQ(s.statistic, static_cast<float>(largest));
  }
}

TEST(ComplexRootStatistic, RefusesWhatItCannotTest) {
  const std::vector<double> y = Passengers();
  const std::vector<double> constant(50, 3.0);
  const std::vector<double> one{4.0};
  const std::vector<double> twelve{12};
  const std::vector<double> tooMany(21, 12.0);
  const std::vector<double> zero{12, 0};
  const std::vector<double> none;
  const struct {
    const std::vector<double>& y;
    const std::vector<double>& periods;
    ComplexRootFailure failure;
  } cases[] = {
      {constant, twelve, ComplexRootFailure::ConstantSeries},
      {one, twelve, ComplexRootFailure::TooFewObservations},
      {y, tooMany, ComplexRootFailure::TooManyCycles},
      {y, zero, ComplexRootFailure::BadCycle},
      {y, none, ComplexRootFailure::NoCycles},
  };
  for (const auto& c : cases) {
    const ComplexRootStatistic s = ComputeComplexRootStatistic(c.y, c.periods);
    EXPECT_NE(s.status, NumericStatus::Success);
    EXPECT_EQ(s.failure, c.failure);
  }
  EXPECT_EQ(PeriodogramOnCycles(constant).failure, ComplexRootFailure::ConstantSeries);
  EXPECT_EQ(PeriodogramOnGrid(one, 500).failure, ComplexRootFailure::TooFewObservations);
}

TEST(ComplexRootTableLookups, ReadTheRecordOfTheLevelAndCountTheQuantilesAtOrBelow) {
  std::vector<float> column(10000);
  for (size_t k = 0; k < column.size(); ++k) column[k] = static_cast<float>(k + 1) / 10000.0f;
  EXPECT_EQ(ComplexRootCritical(column, 10), column[999]);
  EXPECT_EQ(ComplexRootCritical(column, 5), column[499]);
  EXPECT_EQ(ComplexRootCritical(column, 0.00005), column[0]);  // 0.005 rounds to record 0, raised to 1
  EXPECT_EQ(ComplexRootCritical(column, 0.125), column[11]);   // 12.5 goes to the even 12
  EXPECT_EQ(ComplexRootCritical(column, 150), column[9999]);
  EXPECT_EQ(ComplexRootProbability(column, 0.00005), 0.0f);
  EXPECT_EQ(ComplexRootProbability(column, column[998]), 0.0999f);
  EXPECT_EQ(ComplexRootProbability(column, std::nextafter(column[999], 0.0f)), 0.0999f);
  EXPECT_EQ(ComplexRootProbability(column, 2), 1.0f);
  // Equal quantiles: the last of them counts.
  std::vector<float> ties(10000, 0.5f);
  EXPECT_EQ(ComplexRootProbability(ties, 0.5), 1.0f);
}

TEST(ArCycleTests, FitsAndStatisticsAgreeWithGretlAndTheDefinition) {
  const std::vector<double> y = Passengers();
  const std::vector<double> periods{12, 6, 4};
  for (const auto& row : Complex("complex_ar_tests.csv")) {
    const int p = static_cast<int>(row[0]);
    SCOPED_TRACE("p = " + std::to_string(p));
    const AutoregressionFit fit = FitAutoregression(y, p);
    ASSERT_EQ(fit.status, NumericStatus::Success);
    ASSERT_EQ(fit.a.size(), static_cast<size_t>(p));
    // The moments are formed in doubles (lags of a series near 5 are close
    // to collinear): ten digits on the scale of the coefficients.
    for (int d = 1; d <= p; ++d)
      EXPECT_CLOSE(fit.a[static_cast<size_t>(d - 1)], row[static_cast<size_t>(d)], RelAbs(1e-10, 1e-10));
    EXPECT_CLOSE(fit.constant, row[7], Rel(1e-9));
    EXPECT_CLOSE(fit.sigma2, row[8], Rel(1e-10));
    const ArCycleTest joint = ArTestAtCycles(y, fit, periods);
    ASSERT_EQ(joint.status, NumericStatus::Success);
    EXPECT_EQ(joint.degreesOfFreedom, 6);
    EXPECT_CLOSE(joint.statistic, row[9], Rel(1e-10));
    for (size_t j = 0; j < periods.size(); ++j) {
      const ArCycleTest one = ArTestAtCycles(y, p, std::span<const double>(&periods[j], 1));
      EXPECT_EQ(one.degreesOfFreedom, 2);
      EXPECT_CLOSE(one.statistic, row[10 + j], Rel(1e-10));
    }
  }
}

TEST(ArCycleTests, TheOrderIsBoundedAndASingularFitIsSaid) {
  EXPECT_EQ(MaxAutoregressionOrder(1), -1);
  EXPECT_EQ(MaxAutoregressionOrder(2), 0);
  EXPECT_EQ(MaxAutoregressionOrder(5), 1);  // n - 2(p + 1) = 1
  EXPECT_EQ(MaxAutoregressionOrder(6), 1);
  EXPECT_EQ(MaxAutoregressionOrder(7), 2);
  const std::vector<double> five{1, 3, 2, 5, 4};
  EXPECT_EQ(FitAutoregression(five, 1).status, NumericStatus::Success);
  EXPECT_EQ(FitAutoregression(five, 2).failure, ComplexRootFailure::OrderTooHigh);
  EXPECT_EQ(FitAutoregression(five, -1).failure, ComplexRootFailure::OrderTooHigh);
  // A constant series: the lag equals the constant column.
  const std::vector<double> flat(30, 2.0);
  const AutoregressionFit singular = FitAutoregression(flat, 2);
  EXPECT_EQ(singular.failure, ComplexRootFailure::SingularMoments);
  const std::vector<double> twelve{12};
  EXPECT_EQ(ArTestAtCycles(flat, 2, twelve).failure, ComplexRootFailure::SingularMoments);
  EXPECT_EQ(ArTestAtCycles(flat, 0, twelve).failure, ComplexRootFailure::ConstantSeries);
  // An alternating series of period 2 is fitted exactly by one lag: no residual variance.
  std::vector<double> alternating(20);
  for (size_t t = 0; t < alternating.size(); ++t) alternating[t] = t % 2 ? 1.0 : -1.0;
  EXPECT_NE(FitAutoregression(alternating, 1).status, NumericStatus::Success);
}

// The scale check on series of two unit root components at periods 8 and
// 8/3 (the table's null model for two cycles): equal components are seldom
// flagged (the bound is 1.5 times their 99% quantile of the ratio), and one
// component ten times the other, under which the nominal 5% test rejects
// about twice as often, is flagged in about a quarter of the series
// (tests/reference/unitroot/complex/scale_check.csv).
TEST(ComplexRootStatistic, TheScaleCheckFlagsComponentsOfUnequalScale) {
  SeededUniform uniform(20261228);
  PolarNormal normal;
  const std::vector<double> periods{8, 8.0 / 3};
  const auto flaggedShare = [&](double second) {
    constexpr int kSeries = 1000;
    int flagged = 0;
    for (int r = 0; r < kSeries; ++r) {
      std::vector<double> y(200, 0.0);
      for (size_t j = 0; j < 2; ++j) {
        const double c = 2 * std::cos(2 * std::numbers::pi / periods[j]);
        const double scale = j == 0 ? 1.0 : second;
        double x1 = 0, x2 = 0;
        for (double& v : y) {
          const double x = c * x1 - x2 + scale * normal(uniform);
          x2 = x1;
          x1 = x;
          v += x;
        }
      }
      const ComplexRootStatistic s = ComputeComplexRootStatistic(y, periods);
      flagged += ComplexRootScalesUnequal(s.rhoOverN) ? 1 : 0;
    }
    return static_cast<double>(flagged) / kSeries;
  };
  EXPECT_LE(flaggedShare(1.0), 0.01);  // about 0.3%; 1% is four binomial errors above that
  EXPECT_GE(flaggedShare(0.1), 0.15);  // about 25%, with an error of 1.4 points
  EXPECT_FALSE(ComplexRootScalesUnequal(std::vector<float>{0.5f}));
  EXPECT_TRUE(ComplexRootScalesUnequal(std::vector<float>{0.5f, 0.001f}));
}

}  // namespace
}  // namespace tav
