// The complex unit root table the build ships (TAVOLIN.DB4, written from
// timeseries/persalt/table/complex_root_table.txt): its text and bytes, a
// short run of its simulation that repeats the first draws it recorded, a
// fresh run from another seed and the independent numpy simulation
// (tests/reference/unitroot/complex/complex_table_check.py), each within
// Monte Carlo error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "files/complex_root_table.h"
#include "num/unitroot/complex_root_simulation.h"
#include "tests/support/file_folder_test.h"
#include "tests/support/reference_tables.h"

namespace tav {
namespace {

constexpr int kComplexRootShippedSampleSize = 1000;
constexpr uint32_t kComplexRootShippedSeed = 20261220;

const ComplexRootTableSource& ShippedComplexRoots() {
  static const ComplexRootTableSource table = [] {
    std::ifstream in(std::string(TAVOLIN_TEST_REFERENCE) + "/../../timeseries/persalt/table/complex_root_table.txt",
                     std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = ParseComplexRootTableText(text);
    EXPECT_TRUE(parsed);
    return parsed.value_or(ComplexRootTableSource{});
  }();
  return table;
}

// The share of draws at or below the shipped quantile of the level.
double ShareAtOrBelow(std::vector<float> draws, float q) {
  std::sort(draws.begin(), draws.end());
  return static_cast<double>(std::upper_bound(draws.begin(), draws.end(), q) - draws.begin()) /
         static_cast<double>(draws.size());
}

using ShippedComplexRootTable = test::FileFolderTest;

TEST_F(ShippedComplexRootTable, TextAndFileRoundTripAndColumnsNeverDecrease) {
  const ComplexRootTableSource& t = ShippedComplexRoots();
  ASSERT_EQ(t.columns.size(), 20u);
  for (const auto& c : t.columns) {
    ASSERT_EQ(c.size(), 10000u);
    EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
  }
  const auto again = ParseComplexRootTableText(ComplexRootTableText(t, "a\nb"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->columns, t.columns);
  EXPECT_EQ(again->firstDraws, t.firstDraws);
  const std::vector<char> bytes = ComplexRootTableBytes(t.columns);
  ASSERT_EQ(bytes.size(), 800000u);
  Put("TAVOLIN.DB4", std::string(bytes.begin(), bytes.end()));
  for (int m : {1, 7, 20}) {
    const auto column = ReadComplexRootColumn(Path("TAVOLIN.DB4"), m);
    ASSERT_TRUE(column);
    EXPECT_EQ(*column, t.columns[static_cast<size_t>(m - 1)]);
  }
  // Cut short, absent, or with a line that is no record.
  Put("SHORT.DB4", std::string(bytes.begin(), bytes.end() - 1));
  EXPECT_FALSE(ReadComplexRootColumn(Path("SHORT.DB4"), 1));
  EXPECT_FALSE(ReadComplexRootColumn(Path("NONE.DB4"), 1));
  EXPECT_FALSE(ReadComplexRootColumn(Path("TAVOLIN.DB4"), 21));
  const std::string text = ComplexRootTableText(t, "");
  EXPECT_FALSE(ParseComplexRootTableText(text.substr(0, text.rfind('\n', text.size() - 2) + 1)));
  EXPECT_FALSE(ParseComplexRootTableText(text + "1 2 3\n"));
}

TEST(ShippedComplexRootTableSimulation, AShortRunRepeatsTheRecordedFirstDraws) {
  const ComplexRootTableSource& t = ShippedComplexRoots();
  ASSERT_EQ(t.firstDraws.size(), 20u);
  ComplexRootSimulationSettings s;
  s.seed = kComplexRootShippedSeed;
  s.sampleSize = kComplexRootShippedSampleSize;
  s.replications = static_cast<int>(t.firstDraws.front().size());
  s.cycles = 20;
  // On one worker and on three: the same draws.
  for (int workers : {1, 3}) {
    const auto draws = SimulateComplexRootStatistics(s, workers);
    ASSERT_EQ(draws.size(), 20u);
    for (size_t m = 0; m < draws.size(); ++m) EXPECT_EQ(draws[m], t.firstDraws[m]) << "column " << m + 1;
  }
}

// 3000 series of each of the first three counts from another seed: at each
// level the share of their statistics at or below the shipped quantile is
// the level, within four binomial errors of both runs.
TEST(ShippedComplexRootTableSimulation, AFreshRunAgreesWithinMonteCarloError) {
  const ComplexRootTableSource& t = ShippedComplexRoots();
  ComplexRootSimulationSettings s;
  s.seed = 7;
  s.sampleSize = kComplexRootShippedSampleSize;
  s.replications = 3000;
  s.cycles = 3;
  const auto draws = SimulateComplexRootStatistics(s, 3);
  for (size_t m = 0; m < draws.size(); ++m)
    for (int record : {500, 1000, 5000, 9000}) {
      const double p = record / 10000.0;
      const double share = ShareAtOrBelow(draws[m], t.columns[m][static_cast<size_t>(record - 1)]);
      const double error = std::sqrt(p * (1 - p) * (1.0 / s.replications + 1.0 / t.replications));
      EXPECT_NEAR(share, p, 4 * error) << "column " << m + 1 << " level " << p;
    }
}

TEST(ShippedComplexRootTableSimulation, AgreesWithTheIndependentSimulation) {
  const ComplexRootTableSource& t = ShippedComplexRoots();
  const auto rows = test::ReferenceNumberRows("unitroot/complex", "complex_table_check.csv");
  ASSERT_EQ(rows.size(), 30u);
  for (const auto& row : rows) {
    const auto m = static_cast<size_t>(row[0]);
    const double q = t.columns[m - 1][static_cast<size_t>(std::lround(row[1] * 10000)) - 1];
    // The shipped run has ten times the draws, so the reference's error dominates.
    EXPECT_NEAR(q, row[2], 4.5 * row[3]) << "m " << m << " level " << row[1];
  }
}

}  // namespace
}  // namespace tav
