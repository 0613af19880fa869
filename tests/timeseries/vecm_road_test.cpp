// The cointegration program's road without windows: the time-varying test's
// texts on a sample too short for the order asked and with more than three
// series.
#include "timeseries/vecm/vecm_road.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/danish_money_series.h"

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
