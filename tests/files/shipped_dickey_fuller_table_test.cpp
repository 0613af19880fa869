// The Dickey-Fuller table the build ships (TAVOLIN.DB3, written from
// timeseries/unitroot/table/dickey_fuller_table.txt): its text round trip,
// a fresh small simulation from another seed that must agree with it within
// Monte Carlo error, its 1, 5 and 10 percent quantiles against the
// published critical values (tests/reference/unitroot/dickey_fuller_published),
// and its rho quantiles against their limits computed without simulation
// (tests/reference/unitroot/dickey_fuller_limit), within the Monte Carlo
// errors the table states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

#include "files/dickey_fuller_table.h"
#include "num/unitroot/dickey_fuller_simulation.h"
#include "tests/support/reference_tables.h"

namespace tav {
namespace {

const std::string& ShippedText() {
  static const std::string text = [] {
    std::ifstream in(std::string(TAVOLIN_TEST_REFERENCE) + "/../../timeseries/unitroot/table/dickey_fuller_table.txt",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  return text;
}

const DickeyFullerTableSource& Shipped() {
  static const DickeyFullerTableSource table = [] {
    const auto parsed = ParseDickeyFullerTableText(ShippedText());
    EXPECT_TRUE(parsed);
    return parsed.value_or(DickeyFullerTableSource{});
  }();
  return table;
}

std::vector<float> Column(size_t c) {
  std::vector<float> v;
  for (const auto& r : Shipped().records) v.push_back(r[c]);
  return v;
}

// The Monte Carlo errors the table's comment states, from the spread of the
// generator's groups: "# 1.0%: rho 1 -13.698 (0.013) rho 2 ..." gives
// error[{"1", column}].
std::map<std::pair<std::string, size_t>, double> GroupErrors() {
  std::map<std::pair<std::string, size_t>, double> error;
  std::istringstream lines(ShippedText());
  for (std::string line; std::getline(lines, line) && line.starts_with("#");) {
    std::istringstream in(line.substr(1));
    std::string level;
    if (!(in >> level) || !level.ends_with("%:")) continue;
    level = level.substr(0, level.size() - 2);
    if (level.ends_with(".0")) level.resize(level.size() - 2);
    std::string word, kind;
    int number = 0;
    double value = 0;
    for (size_t c = 0; c < 6 && in >> kind >> number >> value >> word; ++c)
      error[{level, c}] = test::ReferenceCellNumber(word.substr(1, word.size() - 2));
  }
  return error;
}

TEST(ShippedDickeyFullerTable, TextRoundTripsAndColumnsNeverDecrease) {
  const DickeyFullerTableSource& t = Shipped();
  ASSERT_EQ(t.records.size(), 10000u);
  const auto again = ParseDickeyFullerTableText(DickeyFullerTableText(t, "a\nb"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->records, t.records);
  EXPECT_EQ(again->replications, t.replications);
  for (size_t c = 0; c < 6; ++c) {
    const std::vector<float> v = Column(c);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << c;
  }
  // A table cut short or a line that is no record is refused.
  std::string text = DickeyFullerTableText(t, "");
  EXPECT_FALSE(ParseDickeyFullerTableText(text.substr(0, text.rfind('\n', text.size() - 2) + 1)));
  EXPECT_FALSE(ParseDickeyFullerTableText(text + "1 2 3\n"));
}

// 20000 walks of 1000 steps from another seed: at each level the share of
// their statistics at or below the shipped quantile is the level, within
// four binomial errors of both runs.
TEST(ShippedDickeyFullerTable, AFreshSimulationAgreesWithinMonteCarloError) {
  DickeyFullerSimulationSettings s;
  s.seed = 7;
  s.replications = 20000;
  s.sampleSize = 1000;
  const DickeyFullerDraws draws = SimulateDickeyFuller(s, 2);
  EXPECT_EQ(draws.failed, 0);
  for (size_t c = 0; c < 6; ++c)
    for (int record : {100, 500, 1000, 5000, 9000, 9500, 9900}) {
      const double p = record / 10000.0;
      const auto& d = draws.sorted[c];
      const float q = Shipped().records[static_cast<size_t>(record - 1)][c];
      const double share =
          static_cast<double>(std::upper_bound(d.begin(), d.end(), static_cast<double>(q)) - d.begin()) /
          static_cast<double>(d.size());
      const double error =
          std::sqrt(p * (1 - p) * (1.0 / static_cast<double>(d.size()) + 1.0 / Shipped().replications));
      EXPECT_NEAR(share, p, 4 * error) << "column " << c + 1 << " level " << p;
    }
}

// The Monte Carlo error of a quantile follows the slope of the quantile
// function into the far tails: on a column of the exact quantiles of the
// standard exponential distribution (record 10000 the largest of R draws,
// about ln R, as the table's last record is its largest statistic) it lies
// within a factor of two of the exact error sqrt(p (1 - p) / R) / (1 - p)
// at every level, 99.99 % too, where a slope that reached the last record
// made it eight times the exact one.
TEST(ShippedDickeyFullerTable, QuantileErrorsFollowTheSlopeIntoTheTails) {
  constexpr int kReplications = 24000000;
  std::vector<float> column;
  for (int i = 1; i < 10000; ++i) column.push_back(static_cast<float>(-std::log(1 - i / 10000.0)));
  column.push_back(static_cast<float>(std::log(static_cast<double>(kReplications))));
  for (const double p : {0.0001, 0.001, 0.01, 0.1, 0.5, 0.9, 0.99, 0.999, 0.9998, 0.9999}) {
    const double exact = std::sqrt(p * (1 - p) / kReplications) / (1 - p);
    const double error = QuantileMonteCarloError(column, p, kReplications);
    EXPECT_GT(error, exact / 2) << p;
    EXPECT_LT(error, exact * 2) << p;
  }
}

// The tau columns' tails are all but normal. On a column of the exact
// standard normal quantiles (the last record the largest of R draws) the
// error lies within 10 % of the exact sqrt(p (1 - p) / R) / phi(q) at every
// level, 0.01 % and 99.99 % too, where the records lie to one side of the
// level only: a slope taken there in the level itself, not its log-odds,
// put the error 0.72 times the exact one.
TEST(ShippedDickeyFullerTable, QuantileErrorsHoldInTheFarTailsOfANormalColumn) {
  constexpr int kReplications = 24000000;
  const auto quantile = [](double p) {
    double lo = -10, hi = 10;
    for (int i = 0; i < 200; ++i) {
      const double mid = (lo + hi) / 2;
      (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
  };
  std::vector<float> column;
  for (int i = 1; i < 10000; ++i) column.push_back(static_cast<float>(quantile(i / 10000.0)));
  column.push_back(static_cast<float>(std::sqrt(2 * std::log(static_cast<double>(kReplications)))));
  for (const double p : {0.0001, 0.0002, 0.001, 0.01, 0.05, 0.5, 0.95, 0.99, 0.999, 0.9998, 0.9999}) {
    const double q = quantile(p);
    const double density = std::exp(-q * q / 2) / std::sqrt(2 * std::numbers::pi);
    const double exact = std::sqrt(p * (1 - p) / kReplications) / density;
    EXPECT_NEAR(QuantileMonteCarloError(column, p, kReplications) / exact, 1.0, 0.1) << p;
  }
}

TEST(ShippedDickeyFullerTable, QuantilesAgreeWithThePublishedCriticalValues) {
  const auto cells = test::ReferenceCells("unitroot", "dickey_fuller_published.csv");
  ASSERT_EQ(cells.size(), 19u);
  for (size_t i = 1; i < cells.size(); ++i) {
    const auto& row = cells[i];
    const bool tau = row[0].starts_with("tau");
    const size_t column = static_cast<size_t>(row[0].back() - '1') + (tau ? 3 : 0);
    const double level = test::ReferenceCellNumber(row[1]) / 100;
    const std::vector<float> v = Column(column);
    const double q = v[static_cast<size_t>(std::lround(level * 10000)) - 1];
    const double mc = QuantileMonteCarloError(v, level, Shipped().replications);
    SCOPED_TRACE(row[0] + " at " + row[1] + "%");
    if (tau) {
      // The table holds the limits: the surfaces' asymptotic values.
      EXPECT_NEAR(q, test::ReferenceCellNumber(row[2]), 4 * mc);
    } else {
      // Between the values for n = 500 and the limit, each given to one decimal.
      const double a = test::ReferenceCellNumber(row[2]);
      const double b = test::ReferenceCellNumber(row[6]);
      EXPECT_GE(q, std::min(a, b) - 0.05 - 4 * mc);
      EXPECT_LE(q, std::max(a, b) + 0.05 + 4 * mc);
    }
  }
}

// The table is the limit, not a large sample: its rho quantiles lie within
// four of the Monte Carlo errors its comment states (from the spread of the
// generator's groups) of the limits computed from exact distributions at
// T = 250 to 1000 and extrapolated, whose own error the reference gives.
// The sample of 2000 that served before sat 0.13 above the limit at 1% of
// rho 3 and 0.27 at 0.1%, and its table stated no error.
TEST(ShippedDickeyFullerTable, RhoQuantilesAreTheLimitsWithinTheStatedErrors) {
  const std::map<std::pair<std::string, size_t>, double> error = GroupErrors();
  const auto cells = test::ReferenceCells("unitroot", "dickey_fuller_limit.csv");
  int checked = 0;
  for (size_t i = 1; i < cells.size(); ++i) {
    const auto& row = cells[i];
    const size_t column = static_cast<size_t>(row[0].back() - '1');
    const auto stated = error.find({row[1], column});
    if (stated == error.end()) continue;  // a level the table states no error for
    const double level = test::ReferenceCellNumber(row[1]) / 100;
    const double q = Column(column)[static_cast<size_t>(std::lround(level * 10000)) - 1];
    EXPECT_NEAR(q, test::ReferenceCellNumber(row[2]), 4 * stated->second + test::ReferenceCellNumber(row[3]))
        << row[0] << " at " << row[1] << "%";
    ++checked;
  }
  EXPECT_EQ(checked, 24) << "the table states its errors at 0.1, 1, 5, 10, 50, 90, 95 and 99 percent";
}

// The errors a lookup states are the spread of the table's limits: at
// every level where the generator's independent groups of walks were told
// apart (0.01 to 99.99 percent) the groups' errors in the comment stand,
// on average over the six columns, within a tenth of the stated errors.
// The error of one quantile times a fixed 1.25 stated them 1.15 to 1.26
// times too large, and in the far tails, where the slope was a one-sided
// difference, the error of one quantile alone stood 1.4 times too small.
TEST(ShippedDickeyFullerTable, StatedErrorsCoverTheSpreadOfTheGroups) {
  const std::map<std::pair<std::string, size_t>, double> group = GroupErrors();
  for (const char* level : {"0.01", "0.1", "1", "5", "10", "50", "90", "95", "99", "99.9", "99.99"}) {
    double ratio = 0;
    for (size_t c = 0; c < 6; ++c) {
      const auto stated = group.find({level, c});
      ASSERT_NE(stated, group.end()) << level;
      ratio += stated->second /
               DickeyFullerLimitError(Column(c), test::ReferenceCellNumber(level) / 100, Shipped().replications,
                                      static_cast<int>(c)) /
               6;
    }
    EXPECT_NEAR(ratio, 1.0, 0.1) << level;
  }
}

// The pairing the errors take from the table's walks: a correlation of the
// two events between 0 and 1 at every level, highest in the middle, and
// between the generator's levels in between their values.
TEST(ShippedDickeyFullerTable, ThePairingOfTheWalksIsACorrelationBetweenTheLevels) {
  for (int c = 0; c < 6; ++c) {
    for (const double p : {0.0001, 0.0003, 0.001, 0.01, 0.05, 0.5, 0.95, 0.99, 0.999, 0.9999}) {
      const double rho = DickeyFullerPairedCorrelation(p, c);
      EXPECT_GT(rho, 0) << c << " " << p;
      EXPECT_LT(rho, 1) << c << " " << p;
    }
    EXPECT_GT(DickeyFullerPairedCorrelation(0.5, c), DickeyFullerPairedCorrelation(0.0001, c)) << c;
    EXPECT_GT(DickeyFullerPairedCorrelation(0.5, c), DickeyFullerPairedCorrelation(0.9999, c)) << c;
    const double a = DickeyFullerPairedCorrelation(0.01, c), b = DickeyFullerPairedCorrelation(0.02, c);
    const double between = DickeyFullerPairedCorrelation(0.015, c);
    EXPECT_GE(between, std::min(a, b)) << c;
    EXPECT_LE(between, std::max(a, b)) << c;
  }
  EXPECT_TRUE(std::isnan(DickeyFullerPairedCorrelation(0.5, 6)));
}

}  // namespace
}  // namespace tav
