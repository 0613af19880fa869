// The forecast chains of the ARIMA program without windows: the one-step
// forecasts and their standard errors against the same forecasts written
// out in R (tests/reference/arima/forecast_one_step.R), the level forecasts
// of a differenced series, the recursive tables, the pairs the plots draw,
// and the plots' refusals of data they cannot scale.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/session.h"
#include "files/arma_lag_file.h"
#include "files/forecast_file.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "regression/postfit/plot_panels.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"
#include "text/timeseries/forecast_tables.h"
#include "timeseries/arima/arima_road.h"
#include "timeseries/arima/forecast_road.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
constexpr int kFuture = 3;  // observations after the data, with no series

struct Reference {
  std::vector<double> realization, forecast, se, level;
  std::vector<double> theta;
};

Reference ReadReference(const std::string& model) {
  Reference r;
  for (const auto& row : test::ArimaReferenceCells("forecast_one_step.csv")) {
    if (row[0] != model) continue;
    r.realization.push_back(std::stod(row[2]));
    r.forecast.push_back(std::stod(row[3]));
    r.se.push_back(std::stod(row[4]));
    if (row[5].find("NA") == std::string::npos) r.level.push_back(std::stod(row[5]));
    r.theta = {std::stod(row[6]), std::stod(row[7]), std::stod(row[8])};
  }
  return r;
}

// The hand-over files of a model on `levels` differenced d times (0 or 1),
// with an intercept, the sample the first `sample` usable observations and
// kFuture observations after the data.
fs::path WriteModel(const std::string& stem, const std::vector<double>& levels, int d, int sample,
                    const ArmaLagLists& lags) {
  const fs::path folder = test::MakeTempFolder(stem);
  const int N = static_cast<int>(levels.size()) + kFuture;
  SeriesSet y0{{"level"}, Eigen::VectorXd::Constant(N, kDefaultMissingValueCode)}, xs{{"1"}, Eigen::VectorXd::Ones(N)};
  for (size_t t = 0; t < levels.size(); ++t) y0.values(static_cast<long>(t), 0) = levels[t];
  SeriesSet y = y0;
  if (d == 1) {
    y.names = {"(1-L)level"};
    y.values.setConstant(kDefaultMissingValueCode);
    for (int t = 1; t < static_cast<int>(levels.size()); ++t) y.values(t, 0) = levels[t] - levels[t - 1];
    EXPECT_TRUE(WriteVariableFile(folder / "Y1.TMP", y));
  }
  ObservationFlagsFile obs;
  for (int t = 0; t < N; ++t) {
    obs.labels.push_back("t" + std::to_string(t + 1));
    const int8_t usable = t >= d && t < static_cast<int>(levels.size());
    obs.flags.push_back({static_cast<int8_t>(t >= d), usable, static_cast<int8_t>(t >= d && t < d + sample)});
  }
  EXPECT_TRUE(WriteVariableFile(folder / "Y0.TMP", y0));
  EXPECT_TRUE(WriteVariableFile(folder / "Y.TMP", y));
  EXPECT_TRUE(WriteVariableFile(folder / "X.TMP", xs));
  EXPECT_TRUE(WriteObservationFlagsFile(folder / "OBS.TMP", obs));
  EXPECT_TRUE(WriteArmaLagFile(folder / "ARMAMOD.TMP", lags));
  return folder;
}

void Estimate(const fs::path& folder, int season, const std::vector<double>& theta) {
  std::string failed;
  const auto sample = LoadArimaSample(folder, kDefaultMissingValueCode, season, &failed);
  ASSERT_TRUE(sample) << failed;
  ASSERT_TRUE(CompleteArimaEstimation(folder, *sample, theta, {}).ok());
}

void ExpectOneStepForecasts(const ForecastChainTables& t, const Reference& r, const fs::path& folder) {
  ASSERT_TRUE(t.problem.empty()) << t.problem;
  ASSERT_EQ(t.records.size(), r.forecast.size() + kFuture);
  EXPECT_EQ(t.known, static_cast<int>(r.forecast.size()));
  for (size_t i = 0; i < r.forecast.size(); ++i) {
    EXPECT_EQ(t.records[i].observed, 1);
    EXPECT_CLOSE(t.records[i].realization, r.realization[i], test::Rel(1e-12));
    EXPECT_CLOSE(t.records[i].forecast, r.forecast[i], test::Rel(1e-9));
    EXPECT_CLOSE(t.records[i].standardError, r.se[i], test::Rel(1e-6));
  }
  for (size_t i = r.forecast.size(); i < t.records.size(); ++i) {
    EXPECT_EQ(t.records[i].observed, 0);
    EXPECT_GT(t.records[i].standardError, 0);
  }
  const auto written = ReadForecastFile(folder / "FORCAST.TMP");
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, t.records);
}

TEST(ArimaForecastChain, OneStepForecastsAndStandardErrorsOfTheLevelsMatchR) {
  const Reference r = ReadReference("arma11");
  ArmaLagLists lags{{1}, {}, {1}, {}};
  const fs::path folder = WriteModel(
      "arima_one_step_levels", test::ArimaReferenceColumns("forecast_one_step_arma11_input.csv")[0], 0, 290, lags);
  test::WriteWholeFile((folder / "FORCAST2.TMP").string(), "\"an earlier model\"\r\n");
  Estimate(folder, 1, r.theta);
  const ForecastChainTables t = MakeOneStepForecasts(folder, 0, "level");
  ExpectOneStepForecasts(t, r, folder);
  EXPECT_FALSE(fs::exists(folder / "FORCAST2.TMP"));  // not this model's
  EXPECT_NE(t.text.find("One-step ahead out-of-sample forecasts of time series:\r\ny = level\r\n"), std::string::npos);
  EXPECT_NE(t.text.find("Mean-square standard error:"), std::string::npos);
  EXPECT_NE(t.text.find("The parameters have been estimated using the y(t) for t < t291 only."), std::string::npos);
  // Ten rows with realizations, then the first forecast beyond the data.
  EXPECT_NE(t.text.find("\r\n t301"), std::string::npos);
  EXPECT_EQ(t.text.find(" t302"), std::string::npos);
}

TEST(ArimaForecastChain, OneStepLevelForecastsOfADifferencedSeriesMatchR) {
  const Reference r = ReadReference("airline");
  ArmaLagLists lags{{}, {}, {1}, {1}};
  const fs::path folder =
      WriteModel("arima_one_step_differences", test::ArimaReferenceColumns("forecast_one_step_airline_input.csv")[0], 1,
                 227, lags);
  Estimate(folder, 12, r.theta);
  const ForecastChainTables t = MakeOneStepForecasts(folder, 1, "level");
  ExpectOneStepForecasts(t, r, folder);
  EXPECT_NE(t.text.find("forecasts of differenced time series:\r\ny = (1-L)level"), std::string::npos);
  // The level table follows, without standard errors.
  const size_t levelTable =
      t.text.find("\r\n\r\nOne-step ahead out-of-sample forecasts of time series:\r\ny = level\r\n");
  ASSERT_NE(levelTable, std::string::npos);
  EXPECT_EQ(t.text.find("s.e.", levelTable), std::string::npos);
  const auto levels = ReadLines(folder / "FORCAST2.TMP");
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->size(), 1 + 2 * r.level.size());
  EXPECT_EQ(TextOfLine((*levels)[0]), "level");
  const ForecastPairs p = ReadForecastPairs(folder / "FORCAST2.TMP", kDefaultMissingValueCode);
  ASSERT_TRUE(p.problem.empty());
  ASSERT_EQ(p.forecast.size(), r.level.size());
  for (size_t i = 0; i < r.level.size(); ++i) {
    EXPECT_EQ(p.labels[i], "t" + std::to_string(229 + i));
    EXPECT_CLOSE(p.forecast[i], r.level[i], test::Rel(1e-6));  // single precision, as the plots take them
    EXPECT_CLOSE(p.realization[i], r.realization[i] + (i == 0 ? r.level[0] - r.forecast[0] : p.realization[i - 1]),
                 test::Rel(1e-6));
  }
}

TEST(ArimaForecastChain, AFailedForecastLeavesNoForecastFileOfAnEarlierModel) {
  const Reference r = ReadReference("arma11");
  ArmaLagLists lags{{1}, {}, {1}, {}};
  const std::vector<double> y = test::ArimaReferenceColumns("forecast_one_step_arma11_input.csv")[0];
  const fs::path folder = WriteModel("arima_one_step_failed", y, 0, 290, lags);
  for (const char* name : {"FORCAST.TMP", "FORCAST2.TMP"}) test::WriteWholeFile((folder / name).string(), "old\r\n");
  Estimate(folder, 1, r.theta);
  // A new estimate takes the earlier model's forecasts away.
  EXPECT_FALSE(fs::exists(folder / "FORCAST.TMP"));
  EXPECT_FALSE(fs::exists(folder / "FORCAST2.TMP"));
  ASSERT_TRUE(MakeOneStepForecasts(folder, 0, "level").problem.empty());
  fs::remove(folder / "DG.TMP");
  const ForecastChainTables t = MakeOneStepForecasts(folder, 0, "level");
  EXPECT_NE(t.problem.find("DG.TMP"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "FORCAST.TMP"));
  // A level forecast whose anchor cannot be read: nothing is left either.
  Estimate(folder, 1, r.theta);
  fs::remove(folder / "Y0.TMP");
  EXPECT_NE(MakeOneStepForecasts(folder, 1, "level").problem.find("Y0.TMP"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "FORCAST.TMP"));
  EXPECT_FALSE(fs::exists(folder / "FORCAST2.TMP"));
}

TEST(ArimaForecastChain, APerfectFitLeavesNoScaleForTheStandardErrors) {
  const Reference r = ReadReference("arma11");
  ArmaLagLists lags{{1}, {}, {1}, {}};
  const fs::path folder = WriteModel(
      "arima_one_step_perfect", test::ArimaReferenceColumns("forecast_one_step_arma11_input.csv")[0], 0, 290, lags);
  Estimate(folder, 1, r.theta);
  // Residuals all zero: s2 = 0, and the forecast error has no scale.
  auto u = ReadVariableFile(folder / "U.TMP");
  ASSERT_TRUE(u);
  u->values.topRows(290).setZero();
  ASSERT_TRUE(WriteVariableFile(folder / "U.TMP", *u));
  test::WriteWholeFile((folder / "FORCAST.TMP").string(), "old\r\n");
  const ForecastChainTables t = MakeOneStepForecasts(folder, 0, "level");
  EXPECT_NE(t.problem.find("no scale for the forecast errors"), std::string::npos) << t.problem;
  EXPECT_FALSE(fs::exists(folder / "FORCAST.TMP"));
}

TEST(ArimaForecastChain, RecursiveTablesShowUnknownRealizationsAsMissing) {
  const fs::path folder = test::MakeTempFolder("arima_recursive_tables");
  // d = 1: the differences' forecasts; the realization of t4 is unknown
  // inside the range, those after t6 beyond the data.
  test::WriteWholeFile(
      (folder / "FORCASTR.TMP").string(),
      "\"(1-L)level\"\r\n\"t3\"\r\n1,2\r\n\"t4\"\r\n1,-99999.99\r\n\"t5\"\r\n0.5,1\r\n\"t6\"\r\n0.5,1\r\n"
      "\"t7\"\r\n0.25,-99999.99\r\n");
  SeriesSet y0{{"level"}, Eigen::VectorXd::Constant(7, kDefaultMissingValueCode)};
  y0.values(1, 0) = 10;
  ObservationFlagsFile obs;
  for (int t = 0; t < 7; ++t) {
    obs.labels.push_back("t" + std::to_string(t + 1));
    obs.flags.push_back({1, static_cast<int8_t>(t < 6), static_cast<int8_t>(t == 1)});
  }
  ASSERT_TRUE(WriteVariableFile(folder / "Y0.TMP", y0));
  ASSERT_TRUE(WriteObservationFlagsFile(folder / "OBS.TMP", obs));
  const ForecastChainTables t = MakeRecursiveForecastTables(folder, 1, "level", kDefaultMissingValueCode);
  ASSERT_TRUE(t.problem.empty()) << t.problem;
  EXPECT_EQ(t.known, 4);
  EXPECT_EQ(t.text.find("99999"), std::string::npos);
  EXPECT_NE(t.text.find("  t4    1.00000E+00        missing"), std::string::npos) << t.text;
  EXPECT_NE(t.text.find("Recursive out-of-sample forecasts of time series: \r\ny = level\r\n"), std::string::npos);
  // Levels: forecasts 11, 12, 12.5, 13, 13.25; realizations 12, then unknown from t4 on.
  EXPECT_NE(t.text.find("  t3   1.100000E+01   1.200000E+01   1.000000E+00"), std::string::npos) << t.text;
  EXPECT_NE(t.text.find("  t7   1.325000E+01\r\n"), std::string::npos);
  // Only levels with a known realization go to the level file, each under its own label.
  const ForecastPairs levels = ReadForecastPairs(folder / "FORCAST2.TMP", kDefaultMissingValueCode);
  EXPECT_EQ(levels.labels, std::vector<std::string>{"t3"});
  // The plot of the differences skips t4 and keeps t5 and t6 with their own values.
  const ForecastPairs p = ReadForecastPairs(folder / "FORCASTR.TMP", kDefaultMissingValueCode);
  EXPECT_EQ(p.labels, (std::vector<std::string>{"t3", "t5", "t6"}));
  EXPECT_EQ(p.realization, (std::vector<float>{2, 1, 1}));
  EXPECT_EQ(p.forecast, (std::vector<float>{1, 0.5f, 0.5f}));

  test::WriteWholeFile((folder / "FORCASTR.TMP").string(), "\"y\"\r\n\"t3\"\r\n");
  EXPECT_FALSE(MakeRecursiveForecastTables(folder, 1, "level", kDefaultMissingValueCode).problem.empty());
  EXPECT_FALSE(fs::exists(folder / "FORCAST2.TMP"));
}

TEST(ArimaForecastChain, TablesByTheNumberOfKnownRealizations) {
  ForecastTableLayout layout{"One-step ahead out-of-sample forecasts of time series:", "y", "0.000000E+00", true};
  const std::vector<ForecastTableRow> rows = {
      {"t1", 1.0, 3.0, 1.0}, {"t2", 1.0, 3.0, 0.0}, {"t3", 1.0, 3.0, 0.5}, {"t4", 2.0, 0.0, 1.0}};
  // No realization: date and forecast only, one row, no mean-square line.
  const std::string none = MakeForecastTable(layout, rows, 0, 1).text;
  EXPECT_EQ(none, layout.heading + "\r\ny = y\r\n date       forecast\r\n   t1   1.000000E+00\r\n");
  // One: no mean-square line; an error of exactly twice its s.e. is not marked.
  const ForecastTableText one = MakeForecastTable(layout, rows, 1, 2);
  EXPECT_EQ(one.marked, 0);
  EXPECT_EQ(one.text.find("Mean-square"), std::string::npos);
  EXPECT_NE(one.text.find(" date       forecast              y          error           s.e.\r\n"), std::string::npos);
  // Three: the zero s.e. is not marked (no ratio), the error of four s.e. is.
  const ForecastTableText three = MakeForecastTable(layout, rows, 3, 4);
  EXPECT_EQ(three.marked, 1);
  EXPECT_NE(three.text.find("5.000000E-01 (*)\r\n"), std::string::npos);
  EXPECT_NE(three.text.find("Mean-square standard error:        " + std::string("   2.000000E+00\r\n")),
            std::string::npos)
      << three.text;
  EXPECT_NE(three.text.find("(*) |forecast error|/forecast s.e. > 2\r\n"), std::string::npos);
}

TEST(ArimaForecastChain, PlotsRefuseWhatTheyCannotScale) {
  struct Case {
    const char* what;
    std::vector<float> y, e, s;
    bool bands;
    const char* problem;  // empty: drawn
  };
  const Case cases[] = {
      {"none", {}, {}, {}, false, "fewer than two"},
      {"one", {1}, {0.5f}, {1}, true, "fewer than two"},
      {"two", {1, 2}, {0.5f, -0.5f}, {1, 1}, true, ""},
      {"flat", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true, "do not vary"},
      {"no error, no s.e.", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, true, "all zero"},
      {"no error, recursive", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, false, "all zero"},
      {"s.e. zero", {1, 2, 3}, {0.5f, 0.25f, -1}, {0, 0, 0}, true, ""},
      {"one-signed", {1, 2, 3}, {0.5f, 0.25f, 1}, {0, 0, 0}, false, ""},
  };
  for (const Case& c : cases) {
    ForecastTimePlot plot;
    plot.route = "BOXFIT";
    plot.withoutStandardErrors = !c.bands;
    plot.realizations = c.y;
    plot.errors = c.e;
    plot.standardErrors = c.s;
    plot.labels.assign(c.y.size(), "t");
    const std::string problem = ForecastPlotProblem(plot);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problem.empty()) << c.what << ": " << problem;
      double lo = 0, hi = 0;
      ForecastErrorRange(plot, lo, hi);
      EXPECT_LT(lo, 0) << c.what;  // the zero line lies inside the lower panel
      EXPECT_GT(hi, 0) << c.what;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
  }
  // Without bands the error axis is the errors' alone, whatever the s.e.
  ForecastTimePlot plot;
  plot.route = "BOXFIT";
  plot.withoutStandardErrors = true;
  plot.errors = {-1, 0.5f};
  plot.standardErrors = {4, 4};
  double lo = 0, hi = 0;
  ForecastErrorRange(plot, lo, hi);
  EXPECT_EQ(hi, 1.0);
  EXPECT_FALSE(ForecastPlotHasBands(plot));
}

}  // namespace
}  // namespace tav
