// The HOAC, Breitung, nonlinear-trend, T-tilde and AR null model numbers on
// two real series against the numpy re-implementation and gretl's ADF
// (tests/reference/unitroot/nonparametric/), and the cases where the
// statistics have no value.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "num/unitroot/autocorrelation_ratio_tests.h"
#include "num/unitroot/nonlinear_trend.h"
#include "num/unitroot/null_simulation.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

const char* const kFamily = "unitroot/nonparametric";

// Column 1 of each row is the value. The loop takes the first row too, so a series file must have
// no header, whereas the tables in this file are read from row 1.
std::vector<double> Series(const std::string& name) {
  std::vector<double> z;
  for (const auto& row : test::ReferenceCells(kFamily, name + ".csv")) z.push_back(test::ReferenceCellNumber(row[1]));
  return z;
}

// The value of one statistic on one series as the reference script wrote it.
double Reference(const std::string& series, const std::string& statistic, int index, int p = 0) {
  // Parsed on the first call and kept for the whole run, since the parameterized tests look up
  // many values in the same table.
  static const auto cells = test::ReferenceCells(kFamily, "statistics.csv");
  for (size_t r = 1; r < cells.size(); ++r) {
    const auto& c = cells[r];
    // The whole key has to match, p included: a statistic that has no lag order must be stored
    // with p = 0, the default. The first matching row wins.
    if (c[0] == series && c[1] == statistic && std::stoi(c[2]) == index && std::stoi(c[3]) == p)
      return test::ReferenceCellNumber(c[4]);
  }
  // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still be
  // returned. NAN cannot pass for a real reference.
  ADD_FAILURE() << "no reference " << series << " " << statistic << " " << index;
  return NAN;
}

// The parameter serves twice: as the name of the series' CSV file and as the first column of the
// rows in the reference tables.
class RealSeries : public ::testing::TestWithParam<std::string> {};

TEST_P(RealSeries, HoacAndBreitungMatchTheirFormulas) {
  const std::string name = GetParam();
  const std::vector<double> z = Series(name);
  for (const int i : {1, 2}) {
    for (const bool detrend : {false, true}) {
      const HoacResult r = HoacStatistic(z, i, i, HoacParameters{}, detrend);
      ASSERT_EQ(r.failure, HoacFailure::None);
      const double expected = Reference(name, detrend ? "dhoac" : "hoac", i);
      // The fallback flag must be set exactly when the reference value is -n^2. The product is
      // formed in integers and is exact as a double at these sizes, so == is meant literally; a
      // series of 100 values would give -10000.
      EXPECT_EQ(r.fallback, expected == -static_cast<double>(z.size() * z.size())) << i << detrend;
      EXPECT_CLOSE(r.value, expected, Rel(1e-10)) << i << " detrended " << detrend;
    }
  }
  for (const int type : {1, 2, 3}) {
    const std::optional<double> b = BreitungStatistic(z, type);
    // A fatal assertion, because the next line dereferences the optional and doing so without a
    // value is undefined behaviour.
    ASSERT_TRUE(b);
    EXPECT_CLOSE(*b, Reference(name, "breitung", type), Rel(1e-11)) << type;
  }
}

TEST_P(RealSeries, TTildeMatchesAProjectionOnTheBoundaryVectors) {
  const std::string name = GetParam();
  const std::vector<double> z = Series(name);
  for (const int m : {3, 5, 10, 20}) {
    const std::optional<double> t = TTildeStatistic(z, m);
    ASSERT_TRUE(t) << m;
    EXPECT_CLOSE(*t, Reference(name, "ttilde", m), Rel(1e-8)) << m;
  }
  // Two sums are fitted exactly by two boundary vectors; one vector cannot
  // be projected on two.
  EXPECT_LT(std::fabs(TTildeStatistic(z, 2).value_or(1)), 1e-12);
  EXPECT_FALSE(TTildeStatistic(z, 1));
}

TEST_P(RealSeries, RegressionsOfTheDifferencesMatchLeastSquares) {
  const std::string name = GetParam();
  const std::vector<double> z = Series(name);
  const int p = 4, m = 5;
  // Each label is the prefix of the row names in the reference table, so "trend" finds trend_b,
  // trend_ssr, trend_sst and trend_v00.
  const struct {
    const char* label;
    DifferenceModel model;
  } fits[] = {{"null", DifferenceModel::Null},
              {"trend", DifferenceModel::NullWithTrend},
              {"auxiliary", DifferenceModel::Auxiliary}};
  for (const auto& f : fits) {
    const DifferenceFit fit = FitDifferenceModel(z, p, m, f.model);
    ASSERT_FALSE(fit.singular) << f.label;
    const std::string label = f.label;
    const int K = fit.coefficients;
    for (int k = 0; k < K; ++k)
      EXPECT_CLOSE(fit.b[k], Reference(name, label + "_b", k, p), RelAbs(1e-8, 1e-10)) << label << k;
    // For the _b rows the index column is the position of the coefficient; here and in the next
    // two lookups it is the number of coefficients. A fit with the wrong K therefore finds no row
    // and fails, even if its sum of squares happened to be right.
    EXPECT_CLOSE(fit.ssr, Reference(name, label + "_ssr", K, p), Rel(1e-9)) << label;
    EXPECT_CLOSE(fit.sst, Reference(name, label + "_sst", K, p), Rel(1e-12)) << label;
    EXPECT_CLOSE(fit.V_at(0, 0), Reference(name, label + "_v00", K, p), Rel(1e-8)) << label;
    // Residual variance over the degrees of freedom: N observations less K coefficients.
    const double s2 = fit.ssr / (fit.observations - K);
    if (f.model == DifferenceModel::Null) {
      EXPECT_CLOSE(SubsetWaldStatistic(fit, {2, 3}, s2).value_or(NAN), Reference(name, "null_wald", 2, p), Rel(1e-8));
    } else if (f.model == DifferenceModel::NullWithTrend) {
      // With p = 4 these are positions 7, 8 and 9. The same reference row is compared with
      // orderWald[2] further down, as null_wald is with lagWald[2], so the positions here and the
      // subsets chosen there have to stay in step.
      EXPECT_CLOSE(SubsetWaldStatistic(fit, {p + 3, p + 4, p + 5}, s2).value_or(NAN),
                   Reference(name, "trend_wald", 2, p), Rel(1e-8));
    } else {
      // V is scaled by the number of observations, so the variance of b[0] is s2 V(0,0) / N. In a
      // regression on a constant alone V is 1 and this becomes the familiar s2 / N.
      const double t = fit.b[0] / std::sqrt(s2 * fit.V_at(0, 0) / fit.observations);
      EXPECT_CLOSE(t, Reference(name, "auxiliary_t", 0, p), Rel(1e-9));
    }
  }
}

TEST_P(RealSeries, AdfTValueAndNullModelMatchGretlAndLeastSquares) {
  const std::string name = GetParam();
  const std::vector<double> z = Series(name);
  const auto cells = test::ReferenceCells(kFamily, "adf_gretl.csv");
  int checked = 0;
  for (size_t r = 1; r < cells.size(); ++r) {
    if (cells[r][0] != name) continue;
    const int type = std::stoi(cells[r][1]), p = std::stoi(cells[r][2]);
    const std::optional<double> t = AdfTStatistic(z, type, p);
    ASSERT_TRUE(t);
    EXPECT_CLOSE(*t, test::ReferenceCellNumber(cells[r][3]), Rel(1e-10)) << type << " " << p;
    ++checked;
  }
  // Rows of other series are skipped above, so without this count a misspelt or absent series name
  // would pass with nothing compared.
  EXPECT_EQ(checked, 6);
  // q is also the p column of the reference rows. "ar0" has no coefficients, so the loop over b
  // does not run and only sigma is compared.
  const struct {
    int q;
    bool drift;
    const char* label;
  } models[] = {{0, false, "ar0"}, {2, false, "ar2"}, {3, true, "ar3d"}};
  for (const auto& c : models) {
    const std::optional<ArNullModel> model = FitArNullModel(z, c.q, c.drift);
    ASSERT_TRUE(model);
    const std::string label = c.label;
    // Lag coefficients plus one for the drift: q = 3 with drift gives 4. The loop below runs to
    // b.size(), so a vector that is too short would otherwise go unnoticed.
    ASSERT_EQ(model->b.size(), static_cast<size_t>(c.q + (c.drift ? 1 : 0)));
    for (size_t k = 0; k < model->b.size(); ++k)
      EXPECT_CLOSE(model->b[k], Reference(name, label + "_b", static_cast<int>(k), c.q), Rel(1e-9)) << label;
    EXPECT_CLOSE(model->sigma, Reference(name, label + "_sigma", 0, c.q), Rel(1e-10)) << label;
  }
}

TEST_P(RealSeries, NonlinearTrendStatisticsAndLagProposals) {
  const std::string name = GetParam();
  const std::vector<double> z = Series(name);
  const NonlinearTrendTests r = RunNonlinearTrendTests(z, 4, 5);
  ASSERT_EQ(r.failure, NonlinearTrendFailure::None);
  // The same reference row as the t-value built by hand from the auxiliary fit above, which ties
  // the combined run to the single regression.
  EXPECT_CLOSE(r.tValue, Reference(name, "auxiliary_t", 0, 4), Rel(1e-9));
  EXPECT_CLOSE(r.am, Reference(name, "am", 5, 4), Rel(1e-9));
  EXPECT_CLOSE(r.fm, Reference(name, "fm", 5, 4), Rel(1e-8));
  EXPECT_CLOSE(r.tTilde.value_or(NAN), Reference(name, "ttilde", 5), Rel(1e-8));
  // One entry for each of the 4 lags and, below, one for each of the 5 orders. Both sizes are
  // asserted before element 2 is read.
  ASSERT_EQ(r.lagWald.size(), 4u);
  ASSERT_EQ(r.orderWald.size(), 5u);
  EXPECT_CLOSE(r.lagWald[2].value_or(NAN), Reference(name, "null_wald", 2, 4), Rel(1e-8));
  EXPECT_CLOSE(r.orderWald[2].value_or(NAN), Reference(name, "trend_wald", 2, 4), Rel(1e-8));
  // With m = 2 there is no T-tilde; without lags phi(1) is 1 and Am = N a.
  const NonlinearTrendTests two = RunNonlinearTrendTests(z, 0, 2);
  ASSERT_EQ(two.failure, NonlinearTrendFailure::None);
  EXPECT_FALSE(two.tTilde);
  EXPECT_TRUE(two.lagWald.empty());
  EXPECT_EQ(two.phi1, 1.0);
  EXPECT_DOUBLE_EQ(two.am, two.auxiliary.observations * two.auxiliary.b[0]);
  // The criterion number is stored in the index column. A missing proposal turns into -1, which is
  // no lag order.
  for (const int criterion : {1, 2, 3})
    EXPECT_EQ(ProposedNullLagOrder(z, criterion).value_or(-1), Reference(name, "proposed_p", criterion)) << criterion;
}

// Each TEST_P above runs once per name. A further series needs its own CSV file, rows in
// statistics.csv and six rows in adf_gretl.csv.
INSTANTIATE_TEST_SUITE_P(AnnualAndQuarterly, RealSeries, ::testing::Values("annual", "quarterly"));

TEST(HoacStatistic, LagLengthAndRefusals) {
  // The expected lengths agree with 5 n^0.125 rounded up: n = 10 gives 6.67 and so 7, n = 100
  // gives 8.89 and so 9. Rounding to the nearest would fit these five as well, but not n = 8
  // below, where 6.48 becomes 7.
  const struct { int n, p; } lags[] = {{10, 7}, {100, 9}, {200, 10}, {500, 11}, {1000, 12}};
  for (const auto& c : lags) EXPECT_EQ(HoacLagLength(c.n, HoacParameters{}), c.p) << c.n;
  EXPECT_DOUBLE_EQ(HoacExponent(HoacParameters{}), 0.125);
  // Each set differs from {2, 5, 0.5} in one place. The third parameter is tried at both 0 and 1,
  // so neither end of its range is allowed.
  for (const HoacParameters bad :
       {HoacParameters{0, 5, 0.5}, HoacParameters{2, 0, 0.5}, HoacParameters{2, 5, 1}, HoacParameters{2, 5, 0}})
    EXPECT_FALSE(HoacParametersValid(bad));

  // n = 8 gives p = 7: no product at lag p + 1 exists.
  EXPECT_EQ(HoacStatistic(std::vector<double>(8, 1.0), 1, 1, {}, false).failure, HoacFailure::TooShort);
  std::vector<double> line(40), constant(40, 3.25);
  // Neither 0.1 nor 0.37 is exact in binary, so detrending this line can leave rounding noise
  // instead of zeros, and it must still be found degenerate. Without detrending the same line has
  // a value.
  for (int t = 0; t < 40; ++t) line[t] = 0.1 + 0.37 * t;
  EXPECT_EQ(HoacStatistic(constant, 1, 1, {}, false).failure, HoacFailure::Degenerate);
  EXPECT_EQ(HoacStatistic(line, 2, 2, {}, true).failure, HoacFailure::Degenerate);
  EXPECT_EQ(HoacStatistic(line, 2, 2, {}, false).failure, HoacFailure::None);
}

TEST(BreitungStatistic, DegenerateSeriesAndInterpolatedCriticalValues) {
  std::vector<double> line(50);
  for (int t = 0; t < 50; ++t) line[t] = 2 - 0.5 * t;
  // A type has no value on a series that it reduces to zero: a line under type 3, a constant under
  // type 2, zeros under type 1. The line keeps its slope under type 2, so there a value exists.
  EXPECT_FALSE(BreitungStatistic(line, 3));
  EXPECT_FALSE(BreitungStatistic(std::vector<double>(50, 7.0), 2));
  EXPECT_FALSE(BreitungStatistic(std::vector<double>(50, 0.0), 1));
  EXPECT_TRUE(BreitungStatistic(line, 2));

  // Between the tabulated sample sizes the values are interpolated and
  // rounded to five decimals.
  const struct {
    int type, n;
    double five, ten;
  } cases[] = {{1, 130, 0.02067, 0.03006},
               {3, 400, 0.00345, 0.00440},
               {2, 400, 0.01000, 0.01423},
               {1, 60, 0.02063, 0.02998},
               {3, 800, 0.00345, 0.00439}};
  for (const auto& c : cases) {
    const CriticalPair v = BreitungCriticalValues(c.type, c.n);
    // Near-exact equality with a five-decimal literal works only because the interpolated value is
    // rounded; an unrounded one would differ in later digits.
    EXPECT_DOUBLE_EQ(v.five, c.five) << c.type << " " << c.n;
    EXPECT_DOUBLE_EQ(v.ten, c.ten) << c.type << " " << c.n;
  }
}

// Every critical value and fractile the tests print is the one the
// committed simulation settled on (its "used" column).
TEST(ShippedTables, AreTheValuesTheSimulationChecked) {
  const auto cells = test::ReferenceCells(kFamily, "table_check.csv");
  // Guards against an empty or truncated table, over which the loop below would pass without
  // checking much.
  ASSERT_GT(cells.size(), 400u);
  // Looked up with at(), so a table name that is not listed throws and fails the test instead of
  // being skipped.
  const std::map<std::string, NonlinearTrendStatistic> statistics = {{"Am", NonlinearTrendStatistic::Am},
                                                                     {"t", NonlinearTrendStatistic::TValue},
                                                                     {"Fm", NonlinearTrendStatistic::Fm},
                                                                     {"Ttilde", NonlinearTrendStatistic::TTilde}};
  // The keys are compared as text: "0.1" is found, "0.10" would throw. The positions run from the
  // lowest probability to the highest, the order in which AsymptoticFractiles returns its values.
  const std::map<std::string, int> fractileIndex = {{"0.025", 0}, {"0.05", 1}, {"0.1", 2},
                                                    {"0.9", 3},   {"0.95", 4}, {"0.975", 5}};
  for (size_t r = 1; r < cells.size(); ++r) {
    const auto& c = cells[r];
    const std::string& table = c[0];
    const int row = std::stoi(c[1]);
    const bool five = c[2] == "0.05";
    const double used = test::ReferenceCellNumber(c[7]);
    if (table == "HOAC" || table == "DHOAC") {
      continue;  // at n = 5000 only: the values at n are tests/num/unitroot/hoac_critical_test.cpp's
    } else if (table == "Breitung") {
      // Breitung rows pack type and sample size into one number: 2500 would be type 2 at n = 500.
      // This holds only for sizes below 1000.
      const CriticalPair v = BreitungCriticalValues(row / 1000, row % 1000);
      EXPECT_DOUBLE_EQ(five ? v.five : v.ten, used) << table << row;
    } else {
      const auto f = AsymptoticFractiles(statistics.at(table), row);
      ASSERT_TRUE(f) << table << row;
      EXPECT_DOUBLE_EQ((*f)[fractileIndex.at(c[2])], used) << table << " m = " << row << " at " << c[2];
    }
  }
}

TEST(NonlinearTrend, FitsReduceToTheMeanAndRefuseCollinearLags) {
  const std::vector<double> z = Series("quarterly");
  const DifferenceFit mean = FitDifferenceModel(z, 0, 0, DifferenceModel::Null);
  ASSERT_FALSE(mean.singular);
  double sum = 0;
  // With no lags and no trend terms the intercept is the only regressor, so its estimate is the
  // mean of the n - 1 differences. Its mean square is 1, hence V = 1, and the residuals are the
  // deviations from the mean, hence SSR = SST.
  for (size_t t = 1; t < z.size(); ++t) sum += z[t] - z[t - 1];
  EXPECT_CLOSE(mean.b[0], sum / static_cast<double>(z.size() - 1), Rel(1e-12));
  EXPECT_CLOSE(mean.V_at(0, 0), 1.0, Rel(1e-14));
  EXPECT_CLOSE(mean.ssr, mean.sst, Rel(1e-12));

  const DifferenceFit null = FitDifferenceModel(z, 3, 0, DifferenceModel::Null);
  const DifferenceFit trend = FitDifferenceModel(z, 3, 0, DifferenceModel::NullWithTrend);
  // With m = 0 the trend model adds no columns. Plain equality, not a tolerance, requires both
  // models to go through the same arithmetic.
  EXPECT_EQ(null.b, trend.b);
  EXPECT_EQ(null.ssr, trend.ssr);

  // A single coefficient's Wald statistic is its squared t-value.
  const double s2 = null.ssr / (null.observations - null.coefficients);
  EXPECT_CLOSE(SubsetWaldStatistic(null, {1}, s2).value_or(NAN),
               null.observations * null.b[1] * null.b[1] / (s2 * null.V_at(1, 1)), Rel(1e-12));

  std::vector<double> t(30);
  // The differences of 1, 2, 3, ... are all 1, so the lagged difference repeats the intercept
  // column. With 29 lags of 30 values, N = 30 - 29 - 1 = 0 observations remain. Both must be
  // reported as singular, and a Wald statistic on such a fit has no value.
  for (int i = 0; i < 30; ++i) t[i] = i + 1;
  EXPECT_TRUE(FitDifferenceModel(t, 1, 0, DifferenceModel::Null).singular);
  EXPECT_TRUE(FitDifferenceModel(t, 29, 0, DifferenceModel::Null).singular);
  EXPECT_FALSE(SubsetWaldStatistic(FitDifferenceModel(t, 1, 0, DifferenceModel::Null), {0}, 1.0));
}

TEST(NonlinearTrend, OnlyTheLagsAndOrdersTheFormulasServeAreOffered) {
  // N = n - p - 1 >= 22 and the auxiliary regression keeps a residual degree
  // of freedom.
  EXPECT_LT(LargestNonlinearTrendLag(22), 0);
  EXPECT_EQ(LargestNonlinearTrendLag(23), 0);
  EXPECT_EQ(LargestNonlinearTrendLag(100), 47);
  // The limits satisfy m + p = N - 3: for n = 23, N = 22 and 19 + 0 = 19; for n = 100 and p = 47,
  // N = 52 and 2 + 47 = 49. One more lag costs an observation and adds a coefficient, so at p = 48
  // no order is left and the answer is -1.
  EXPECT_EQ(LargestNonlinearTrendOrder(23, 0), 19);
  EXPECT_EQ(LargestNonlinearTrendOrder(100, 47), 2);
  EXPECT_EQ(LargestNonlinearTrendOrder(100, 48), -1);
  std::vector<double> z(23);
  // An irregular series, because the last case below needs a regression of order 19 on 22
  // observations that is not singular.
  for (int t = 0; t < 23; ++t) z[t] = std::sin(0.9 * t * t) + 0.1 * t;
  // One step past each limit: order 20 where 19 is the largest, then one lag, which leaves N = 21.
  // Order 19 without lags sits on both limits and must run.
  EXPECT_EQ(RunNonlinearTrendTests(z, 0, 20).failure, NonlinearTrendFailure::TooShort);
  EXPECT_EQ(RunNonlinearTrendTests(z, 1, 2).failure, NonlinearTrendFailure::TooShort);
  EXPECT_EQ(RunNonlinearTrendTests(z, 0, 19).failure, NonlinearTrendFailure::None);
}

TEST(NonlinearTrend, FractilesExistOnlyForTabulatedRows) {
  EXPECT_FALSE(AsymptoticFractiles(NonlinearTrendStatistic::TTilde, 2));
  EXPECT_FALSE(AsymptoticFractiles(NonlinearTrendStatistic::Am, 21));
  EXPECT_FALSE(AsymptoticFractiles(NonlinearTrendStatistic::Fm, 0));
  for (const auto s : {NonlinearTrendStatistic::Am, NonlinearTrendStatistic::TValue, NonlinearTrendStatistic::Fm,
                       NonlinearTrendStatistic::TTilde}) {
    for (int m = 1; m <= 20; ++m) {
      const auto f = AsymptoticFractiles(s, m);
      // Not every statistic is tabulated for every m, as T-tilde at m = 2 shows, so absent rows
      // are passed over here.
      if (!f) continue;
      // Strictly increasing values would expose two fractiles entered in the wrong order or one
      // entered twice.
      for (int k = 1; k < 6; ++k) EXPECT_LT((*f)[k - 1], (*f)[k]) << static_cast<int>(s) << " " << m;
    }
  }
}

}  // namespace
}  // namespace tav
