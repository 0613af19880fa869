// The cointegration program's road without windows: the rank tests' text
// in other units, and the time-varying test's texts on a sample too short
// for the order asked and with more than three series.
#include "timeseries/vecm/vecm_road.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/reference_series.h"

namespace tav {
namespace {

// The Danish money-demand series, order 2, r = 1, free intercept.
VecmPass DanishPass() {
  VecmPass pass;
  pass.seriesNames = {"LRM", "LRY", "IBO"};
  pass.data = test::DanishMoneySeries();
  pass.first = 1;
  pass.last = static_cast<int>(pass.data.rows());
  for (int t = 0; t < pass.last; ++t)
    pass.labels.push_back(std::to_string(1974 + t / 4) + "." + std::to_string(t % 4 + 1));
  pass.calendar = {4, 1};
  pass.dataType = 2;
  pass.order = 2;
  pass.rank = 1;
  return pass;
}

// The printed eigenvalues and the two tables of the rank tests, without the
// moment matrices and the eigenvectors, which are in the series' units.
std::string UnitFreeText(const std::string& text) {
  const size_t values = text.find("Generalized Eigenvalues");
  const size_t vectors = text.find("Corresponding Eigenvectors:");
  const size_t tables = text.find("\r\n\r\n", vectors);
  if (values == std::string::npos || vectors == std::string::npos || tables == std::string::npos) return text;
  return text.substr(values, vectors - values) + text.substr(tables);
}

// Real GDP, M1 and the T-bill rate, order 2, a free and a restricted
// constant: each series in turn in units 1e-6 to 1e6 times its own prints
// the same eigenvalues (the restricted term's as 0) and the same tables.
TEST(VecmRankTests, TheTextIsTheSameInEveryUnitOfEachSeries) {
  VecmPass pass = DanishPass();
  pass.seriesNames = {"realgdp", "m1", "tbilrate"};
  pass.data = test::MacroSeries();
  pass.last = static_cast<int>(pass.data.rows());
  pass.labels.clear();
  for (int t = 0; t < pass.last; ++t)
    pass.labels.push_back(std::to_string(1959 + t / 4) + "." + std::to_string(t % 4 + 1));
  for (const bool restricted : {false, true}) {
    SCOPED_TRACE(restricted ? "restricted constant" : "free constant");
    pass.deterministics.restricted = restricted;
    const VecmRankTestRun given = RunVecmRankTests(pass);
    ASSERT_TRUE(given.computed) << given.text;
    const std::string expected = UnitFreeText(given.text);
    const char* const eigenvalues = restricted ? "0.3115878491\r\n0.0356306085\r\n0.024563637 \r\n0           \r\n"
                                               : "0.0954986738\r\n0.0353120108\r\n0.0243525077\r\n";
    EXPECT_NE(expected.find(eigenvalues), std::string::npos) << expected;
    for (int j = 0; j < 3; ++j) {
      for (const double c : {1e-6, 1e-3, 1e3, 1e6}) {
        SCOPED_TRACE(std::to_string(j) + " times " + std::to_string(c));
        VecmPass scaled = pass;
        scaled.data.col(j) *= c;
        const VecmRankTestRun run = RunVecmRankTests(scaled);
        ASSERT_TRUE(run.computed) << run.text;
        EXPECT_EQ(UnitFreeText(run.text), expected);
        EXPECT_EQ(run.suggestedRank, given.suggestedRank);
      }
    }
  }
}

// M1 replaced by GDP/10 + d e(t), e(t) = (7919 t mod 101)/101 - 0.5: at
// d = 1e-2 the eigenvalues keep about five digits, and the text says so
// beneath them; at d = 1e-6 none is left, and the analysis stops with why.
TEST(VecmRankTests, NearlyCollinearLevelsAreSaidOrRefused) {
  VecmPass pass = DanishPass();
  pass.data = test::MacroSeries();
  pass.last = static_cast<int>(pass.data.rows());
  pass.labels.resize(static_cast<size_t>(pass.last), "1");
  for (const double d : {1e-2, 1e-6}) {
    SCOPED_TRACE(d);
    VecmPass changed = pass;
    for (Eigen::Index t = 0; t < changed.data.rows(); ++t)
      changed.data(t, 1) = changed.data(t, 0) / 10 + d * (static_cast<double>((7919 * (t + 1)) % 101) / 101.0 - 0.5);
    const VecmRankTestRun run = RunVecmRankTests(changed);
    const bool said = run.text.find("Note: the levels of the series are nearly collinear") != std::string::npos;
    EXPECT_EQ(run.computed, d > 1e-3) << run.text;
    EXPECT_EQ(said, d > 1e-3) << run.text;
    EXPECT_EQ(run.text.find("Generalized Eigenvalues") != std::string::npos, d > 1e-3) << run.text;
  }
  // The series as they are print no such note.
  EXPECT_EQ(RunVecmRankTests(pass).text.find("nearly collinear"), std::string::npos);
}

// 53 observations beside four short-run terms leave room for the levels
// blocks of m' = 1..15: asked for more, the test shows those and names the
// first order that does not fit.
TEST(VecmTvTest, AnOrderBeyondTheSampleStopsAfterTheOrdersThatFit) {
  const VecmTvRun run = RunVecmTvTest(DanishPass(), 33, "/home/user/");
  EXPECT_NE(run.text.find(" for m = 15\r\n"), std::string::npos);
  EXPECT_EQ(run.text.find(" for m = 16\r\n"), std::string::npos);
  EXPECT_EQ(run.stopped.rfind("The test stops at m = 16: its levels block of 51 elements", 0), 0U) << run.stopped;
  EXPECT_NE(run.stopped.find("m = 15"), std::string::npos) << run.stopped;
  EXPECT_TRUE(run.plots.empty());
}

// With four series the read-me of the plot data advises the spreadsheet
// program for plots of more than three series.
TEST(VecmTvTest, TheReadMeOfFourSeriesNamesTheSpreadsheetProgram) {
  VecmPass pass = DanishPass();
  pass.seriesNames.emplace_back("LRY2");
  pass.data.conservativeResize(Eigen::NoChange, 4);
  // A fourth series near the second, apart by a fixed sawtooth.
  for (Eigen::Index t = 0; t < pass.data.rows(); ++t) pass.data(t, 3) = pass.data(t, 1) + 0.01 * ((t * 7) % 5);
  const VecmTvRun run = RunVecmTvTest(pass, 1, "/home/user/");
  ASSERT_EQ(run.plots.size(), 1U) << run.text << run.stopped;
  std::string readme = run.readme;
  for (char& c : readme)
    if (c == '\r' || c == '\n') c = ' ';
  EXPECT_EQ(readme.find("Excel"), std::string::npos) << readme;
  EXPECT_NE(readme.find("spreadsheet"), std::string::npos) << readme;
}

}  // namespace
}  // namespace tav
