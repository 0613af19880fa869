// The ARIMA texts: the error model, the labels, the results table and its
// refusal of a variance that is not above 0.
#include "text/timeseries/arima_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

TEST(ArimaText, ErrorModelText) {
  EXPECT_EQ(ArmaModelText({{1, 2}, {1}, {1}, {}}, 4),
            "[1 - a(1,1)L - a(1,2)L^2][1 - c(1,1)L^4]u(t) = \r\n[1 - a(2,1)L]e(t), \r\n"
            "with e(t) white noise and L the lag operator.");
  EXPECT_EQ(ArmaModelText({{}, {}, {}, {2}}, 12),
            "u(t) = [1 - c(2,2)L^24]e(t), \r\nwith e(t) white noise and L the lag operator.");
  EXPECT_EQ(ArimaParameterLabels(1, {{12}, {}, {1}, {1}}),
            (std::vector<std::string>{"b(1)", "a(1,12)", "a(2,1)", "c(2,1)"}));
}

TEST(ArimaText, ResultsTableAndItsRefusals) {
  const std::vector<std::string> labels = {"b(1)", "a(1,12)"};
  Eigen::VectorXd b(2);
  b << -1.5, 0.0;
  Eigen::MatrixXd V = Eigen::MatrixXd::Identity(2, 2), W = 4 * V;
  const ArimaResultsTable t = MakeArimaResultsTable(labels, b, V, W, 100);
  ASSERT_TRUE(t.ok());
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].substr(0, 11), "Parameters ");
  // t = -1.5 sqrt(100) = -15; HC t = -7.5; an estimate of 0 has the p-value 1.
  EXPECT_NE(t.rows[1].find("-1.500000"), std::string::npos);
  EXPECT_NE(t.rows[1].find("-15.000"), std::string::npos);
  EXPECT_NE(t.rows[1].find("-7.500"), std::string::npos);
  EXPECT_NE(t.rows[2].find("[1.00000]"), std::string::npos);
  EXPECT_EQ(t.rows[1].size(), t.rows[0].size());

  W(1, 1) = 0;
  const ArimaResultsTable h = MakeArimaResultsTable(labels, b, V, W, 100);
  EXPECT_EQ(h.failedParameter, 1);
  EXPECT_TRUE(h.failedOnHc);
  EXPECT_EQ(h.failureLines[0], "Error while calculating H.C. t-value");
  V(0, 0) = -1;
  const ArimaResultsTable p = MakeArimaResultsTable(labels, b, V, W, 100);
  EXPECT_EQ(p.failedParameter, 0);
  EXPECT_FALSE(p.failedOnHc);
}

TEST(ArimaText, NonConvergedResultsSaySo) {
  ArimaResultsTable t;
  t.rows = {"Parameters", "b(1)"};
  ArimaFitSummary fit{10, 20, 100, 3, std::string("the simplex reached its iteration limit")};
  const auto lines = ArimaResultsLines(t, fit, nullptr, nullptr);
  bool warned = false, criteria = false;
  for (const auto& l : lines) {
    warned |= l.find("WARNING: the simplex reached its iteration limit") != std::string::npos;
    criteria |= l.rfind("Schwarz:", 0) == 0;
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(criteria);
  fit.rss = 1e-31;
  fit.notConverged.reset();
  for (const auto& l : ArimaResultsLines(t, fit, nullptr, nullptr)) {
    EXPECT_EQ(l.find("WARNING"), std::string::npos);
    EXPECT_EQ(l.find("Information criteria"), std::string::npos);
  }
}

TEST(ArimaText, OneStepForecastTableMarksAndZeroStandardErrors) {
  const std::vector<std::string> labels = {"101", "102", "103", "104"};
  const std::vector<double> f = {1, 1, 1, 1}, y = {3, 5, 1, 0}, se = {1, 0, 1, 1};
  const auto lines = OneStepForecastTable("T", "y", labels, f, y, se, 3);
  ASSERT_EQ(lines.size(), 2u + 1u + 4u + 2u);
  EXPECT_EQ(lines[2], " date       forecast              y          error           s.e.");
  // error 2 = 2 s.e. is not marked; an s.e. of 0 is noted, not divided by.
  EXPECT_EQ(lines[3].find("(*)"), std::string::npos);
  EXPECT_NE(lines[4].find("(?)"), std::string::npos);
  EXPECT_EQ(lines[6].find("error"), std::string::npos);  // the first unknown realization: date and forecast only
  EXPECT_EQ(lines[7].substr(0, 27), "Mean-square standard error:");
  EXPECT_EQ(lines[8].substr(0, 3), "(?)");
  // No realization known: one row, no mean-square line.
  EXPECT_EQ(OneStepForecastTable("T", "y", labels, f, y, {}, 0).size(), 4u);
}

}  // namespace
}  // namespace tav
