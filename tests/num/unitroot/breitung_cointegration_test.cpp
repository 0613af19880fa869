// Breitung's rank test on three quarterly macro series against the numpy/
// scipy re-implementation (tests/reference/cointegration/statistics.py):
// eigenvalues, statistics, decisions and refusals; and the simulated
// p-values and sizes against that script's own simulation, with the same
// counts on any number of threads and a stop that leaves partial counts.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "num/unitroot/breitung_cointegration.h"
#include "tests/support/danish_money_series.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

// Looks up one reference number by name and index. The table is read once, at the first call, and
// kept for the later ones.
double BreitungReference(const std::string& name, int i) {
  static const auto table = [] {
    std::map<std::pair<std::string, int>, double> values;
    const auto cells = test::ReferenceCells("cointegration", "statistics.csv");
    // Row 0 is the header. Columns 0 and 1 make the key and column 3 is the value.
    for (size_t r = 1; r < cells.size(); ++r)
      values[{cells[r][0], std::stoi(cells[r][1])}] = test::ReferenceCellNumber(cells[r][3]);
    return values;
  }();
  const auto it = table.find({name, i});
  if (it == table.end()) {
    // A missing key must fail the test by itself, since the 0 returned might pass a comparison.
    // ADD_FAILURE is used because the fatal assertions need a function that returns void.
    ADD_FAILURE() << "no reference " << name << " " << i;
    return 0;
  }
  return it->second;
}

// The tag is also the ending of the names in the reference table, so changing it breaks the
// lookups.
const char* CaseTag(bool drift) { return drift ? "drift" : "nodrift"; }

TEST(BreitungCointegration, EigenvaluesAndStatisticsMatchTheReference) {
  for (const bool drift : {false, true}) {
    SCOPED_TRACE(CaseTag(drift));
    const BreitungCase result = BreitungRankTest(test::DanishMoneySeries(), drift);
    ASSERT_EQ(result.issue.failure, BreitungFailure::None);
    // One line for each hypothesis r = 0, 1, 2, asserted before the lines are indexed.
    ASSERT_EQ(result.lines.size(), 3u);
    const std::string tag = CaseTag(drift);
    for (int k = 0; k < 3; ++k)
      EXPECT_CLOSE(result.eigenvalues(k), BreitungReference("breitung_eigen_" + tag, k), Rel(1e-10));
    for (int r = 0; r < 3; ++r) {
      const BreitungRankLine& line = result.lines[static_cast<size_t>(r)];
      EXPECT_CLOSE(line.statistic, BreitungReference("breitung_stat_" + tag, r), Rel(1e-10));
    }
    // 539.79 and 759.05 lie below the values for q = 3: r = 0 is accepted.
    EXPECT_EQ(result.r10, 0);
    EXPECT_EQ(result.r5, 0);
  }
  const BreitungCase drift = BreitungRankTest(test::DanishMoneySeries(), true);
  EXPECT_EQ(drift.lines[0].critical10, 1158);
  EXPECT_EQ(drift.lines[2].critical5, 281.1);
}

// Independent white noise is stationary: every hypothesis r < k is
// rejected, so both estimates are k.
TEST(BreitungCointegration, StationarySeriesRejectEveryRank) {
  // Both columns are fixed bounded sequences that play the part of noise; no generator is
  // involved, so the outcome does not hang on a seed.
  Eigen::MatrixXd y(200, 2);
  for (Eigen::Index t = 0; t < 200; ++t) {
    y(t, 0) = std::sin(1.7 * static_cast<double>(t) + 0.3);
    y(t, 1) = std::cos(2.3 * static_cast<double>(t) * static_cast<double>(t));
  }
  const BreitungCase result = BreitungRankTest(y, false);
  ASSERT_EQ(result.issue.failure, BreitungFailure::None);
  EXPECT_GT(result.lines[1].statistic, result.lines[1].critical5);
  EXPECT_EQ(result.r10, 2);
  EXPECT_EQ(result.r5, 2);
}

TEST(BreitungCointegration, DegenerateSamplesAreRefused) {
  const Eigen::MatrixXd macro = test::DanishMoneySeries();
  const std::vector<std::string> names{"LRM", "LRY", "IBO"};
  // Each bad sample is the macro data with a single column replaced, so the refusal can only come
  // from that column.
  Eigen::MatrixXd constant = macro;
  constant.col(1).setConstant(4.5);
  Eigen::MatrixXd linear = macro;
  // An exact line in t: detrending leaves nothing of it, which makes it constant in the drift case
  // only.
  for (Eigen::Index t = 0; t < linear.rows(); ++t) linear(t, 2) = 1 + 0.25 * static_cast<double>(t);
  Eigen::MatrixXd collinear = macro;
  collinear.col(2) = 2 * macro.col(0) - macro.col(1);
  // The last entry is the column at fault, counted from 0, or -1 where the failure belongs to no
  // single series. Three observations on three series are already refused, so equality is not
  // enough.
  const std::tuple<const char*, Eigen::MatrixXd, bool, BreitungFailure, int> cases[] = {
      {"as many observations as series", macro.topRows(3), false, BreitungFailure::FewerObservationsThanSeries, -1},
      {"a constant series", constant, false, BreitungFailure::ConstantSeries, 1},
      {"a linear series, detrended", linear, true, BreitungFailure::ConstantSeries, 2},
      {"collinear series", collinear, false, BreitungFailure::SingularPartialSums, -1},
      {"nine series", Eigen::MatrixXd::Random(50, 9), false, BreitungFailure::BadInput, -1},
  };
  for (const auto& [what, y, drift, failure, series] : cases) {
    const BreitungCase result = BreitungRankTest(y, drift);
    EXPECT_EQ(result.issue.failure, failure) << what;
    EXPECT_EQ(result.issue.series, series) << what;
    EXPECT_TRUE(result.lines.empty()) << what;
    // There must be a message for each refusal, also when the index is -1 or the sample has more
    // series than there are names.
    EXPECT_FALSE(BreitungIssueMessage(result.issue, names).empty()) << what;
  }
  // A linear series is no trouble without detrending.
  EXPECT_EQ(BreitungRankTest(linear, false).issue.failure, BreitungFailure::None);
  EXPECT_NE(BreitungIssueMessage({BreitungFailure::ConstantSeries, 1}, names).find("LRY"), std::string::npos);
}

// Sets up a run on the dimensions and observed statistics of the macro data. The seed is fixed, so
// runs that differ only in their workers can be compared count by count.
BreitungSimulation MacroSimulation(int replications, int workers) {
  BreitungSimulation run;
  const Eigen::MatrixXd y = test::DanishMoneySeries();
  run.n = static_cast<int>(y.rows());
  run.k = 3;
  run.cases = {false, true};
  for (const bool drift : {false, true}) {
    const BreitungCase observed = BreitungRankTest(y, drift);
    // Filled for both cases and indexed by the case itself, 0 without drift and 1 with it, so a
    // caller may later narrow run.cases without touching this.
    for (const BreitungRankLine& line : observed.lines) run.observed[drift ? 1 : 0].push_back(line.statistic);
  }
  run.replications = replications;
  run.seed = 20261222;
  run.workers = workers;
  return run;
}

// Each share within four standard errors of the difference of two
// independent simulations of the same probability.
TEST(BreitungSimulation, SharesAgreeWithTheReferenceSimulation) {
  const int R = 4000;
  const BreitungSimulationResult result = SimulateBreitungPValues(MacroSimulation(R, 4));
  ASSERT_FALSE(result.cancelled);
  // Two cases times three ranks.
  ASSERT_EQ(result.cells.size(), 6u);
  const double Rref = BreitungReference("sim_replications", 0);
  for (const BreitungSimulatedCell& cell : result.cells) {
    SCOPED_TRACE(std::string(CaseTag(cell.drift)) + " r = " + std::to_string(cell.r));
    EXPECT_EQ(cell.valid, R);
    const std::string tag = CaseTag(cell.drift);
    for (const auto& [name, share] : {std::pair{"sim_p_", cell.PValue()}, std::pair{"sim_size10_", cell.Size10()},
                                      std::pair{"sim_size5_", cell.Size5()}}) {
      const double expected = BreitungReference(name + tag, cell.r);
      // Both simulations have sampling error, hence the sum 1/R + 1/Rref. For an expected share of
      // 0.05 the 4000 replications alone give about 0.0034. At an expected 0 or 1 the error
      // vanishes and only the 1e-9 is left.
      const double error = std::sqrt(expected * (1 - expected) * (1.0 / R + 1.0 / Rref));
      EXPECT_NEAR(share, expected, 4 * error + 1e-9) << name;
    }
  }
}

TEST(BreitungSimulation, CountsDoNotDependOnThreadsOrOtherCases) {
  const BreitungSimulationResult one = SimulateBreitungPValues(MacroSimulation(300, 1));
  const BreitungSimulationResult many = SimulateBreitungPValues(MacroSimulation(300, 5));
  BreitungSimulation driftOnly = MacroSimulation(300, 3);
  // Leaving out the case without drift must not change the draws of the other one.
  driftOnly.cases = {true};
  const BreitungSimulationResult drift = SimulateBreitungPValues(driftOnly);
  ASSERT_EQ(one.cells.size(), many.cells.size());
  ASSERT_EQ(drift.cells.size(), 3u);
  for (size_t c = 0; c < one.cells.size(); ++c) {
    EXPECT_EQ(one.cells[c].aboveObserved, many.cells[c].aboveObserved);
    EXPECT_EQ(one.cells[c].above10, many.cells[c].above10);
    EXPECT_EQ(one.cells[c].above5, many.cells[c].above5);
  }
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_TRUE(drift.cells[c].drift);
    // In the full run the cells of the drift case follow the three without drift, so they start at
    // index 3.
    EXPECT_EQ(drift.cells[c].aboveObserved, one.cells[3 + c].aboveObserved);
    EXPECT_EQ(drift.cells[c].above5, one.cells[3 + c].above5);
  }
  // Progress is counted per cell and not per replication: 2 cases times 3 ranks times 300.
  EXPECT_EQ(one.done, 6 * 300);
}

TEST(BreitungSimulation, StopFlagEndsTheRunWithPartialCounts) {
  std::atomic<bool> stop{false};
  std::atomic<long> done{0};
  long lastSeen = 0, total = 0;
  const BreitungSimulationResult result =
      SimulateBreitungPValues(MacroSimulation(2000, 1), &stop, &done, [&](long now, long all) {
        lastSeen = now;
        total = all;
        // The callback raises the flag from inside the run. Work under way may still be counted
        // after that, so the checks below ask for fewer than the total and not for exactly 128.
        if (now >= 128) stop = true;
      });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(total, 6 * 2000);
  // The result, the shared counter and the last progress call must agree on the count, also after
  // a stop.
  EXPECT_EQ(result.done, done.load());
  EXPECT_EQ(result.done, lastSeen);
  EXPECT_LT(result.done, total);
  long valid = 0;
  // Failed replications count as done too, so the sum over the cells accounts for all the work
  // reported.
  for (const BreitungSimulatedCell& cell : result.cells) valid += cell.valid + cell.failed;
  EXPECT_EQ(valid, result.done);

  // With the flag up before the start, no replication is run at all.
  stop = true;
  const BreitungSimulationResult none = SimulateBreitungPValues(MacroSimulation(500, 3), &stop);
  EXPECT_TRUE(none.cancelled);
  EXPECT_EQ(none.done, 0);
}

}  // namespace
}  // namespace tav
