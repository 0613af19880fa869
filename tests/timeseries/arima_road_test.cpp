// The ARIMA road from the model's hand-over files (series, regressors, lags) to the files of
// the estimated model: what it writes, and that no failure leaves files of
// an earlier model to be read as this one's.
#include "timeseries/arima/arima_road.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// The ARMA(1,1) fixture: 300 observations, the first 290 in the sample,
// the last 5 with an unknown series, one before the sample.
fs::path WriteArmaFixture(const std::string& stem, std::vector<int> ma = {1}) {
  const fs::path folder = test::MakeTempFolder(stem);
  const std::vector<double> y = test::ArimaReferenceColumns("arima_arma11_input.csv")[0];
  const int N = static_cast<int>(y.size());
  SeriesSet ys{{"y"}, Eigen::VectorXd(N)}, xs{{"1"}, Eigen::VectorXd::Ones(N)};
  ObservationFlagsFile obs;
  for (int t = 0; t < N; ++t) {
    ys.values(t, 0) = t >= N - 5 ? kDefaultMissingValueCode : y[static_cast<size_t>(t)];
    obs.labels.push_back(std::to_string(t + 1));
    const int8_t known = t >= 1 && t < N - 5, sample = t >= 1 && t < 291;
    obs.flags.push_back({static_cast<int8_t>(t >= 1), known, sample});
  }
  EXPECT_TRUE(WriteVariableFile(folder / "Y.TMP", ys));
  EXPECT_TRUE(WriteVariableFile(folder / "X.TMP", xs));
  EXPECT_TRUE(WriteObservationFlagsFile(folder / "OBS.TMP", obs));
  EXPECT_TRUE(WriteArmaLagFile(folder / "ARMAMOD.TMP", {{1}, {}, ma, {}}));
  return folder;
}

TEST(ArimaRoad, WritesTheFilesOfTheEstimatedModelAtFullPrecision) {
  const fs::path folder = WriteArmaFixture("arima_road_ok");
  std::string failed;
  const auto sample = LoadArimaSample(folder, kDefaultMissingValueCode, 1, &failed);
  ASSERT_TRUE(sample) << failed;
  EXPECT_EQ(sample->data.sampleSize, 290);
  EXPECT_EQ(sample->knownPositions, 294);
  EXPECT_EQ(sample->data.positions(), 299);
  const ArimaEstimate est = EstimateArimaCls(sample->data, ArimaStartValues(sample->data), {});
  ASSERT_NE(est.ending, IterationEnding::InvalidInput);
  const ArimaCompletion c = CompleteArimaEstimation(folder, *sample, est.theta, {});
  ASSERT_TRUE(c.ok()) << c.progressLines.back();
  const auto wald = ReadWaldInputs(folder / kWaldFileName);
  ASSERT_TRUE(wald);
  EXPECT_EQ(wald.value().n, 290);
  // The estimates as found, not rounded to the six decimals shown.
  for (int j = 0; j < 3; ++j) EXPECT_EQ(wald.value().estimates(j), est.theta[static_cast<size_t>(j)]);
  EXPECT_EQ(wald.value().labels[0].substr(0, 7), "b(1)   ");
  const auto u = ReadVariableFile(folder / "U.TMP", 300);
  const auto dg = ReadVariableFile(folder / "DG.TMP", 300);
  ASSERT_TRUE(u && dg);
  EXPECT_EQ(u->values(0, 0), kDefaultMissingValueCode);
  EXPECT_NE(u->values(293, 0), kDefaultMissingValueCode);
  EXPECT_EQ(u->values(295, 0), kDefaultMissingValueCode);
  EXPECT_NE(dg->values(299, 2), kDefaultMissingValueCode);
  const auto lines = ReadLines(folder / kRecursiveForecastFile);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 1u + 2u * 9u);
  EXPECT_EQ(TextOfLine((*lines)[1]), "292");
  const auto coefficients = ReadLines(folder / kForecastCoefficientFile);
  ASSERT_TRUE(coefficients);
  EXPECT_EQ(coefficients->size(), 300u);
  fs::remove_all(folder);
}

TEST(ArimaRoad, FailuresLeaveNoFileOfAnEarlierModel) {
  const fs::path folder = WriteArmaFixture("arima_road_fail");
  const auto sample = LoadArimaSample(folder, kDefaultMissingValueCode, 1);
  ASSERT_TRUE(sample);
  const std::vector<double> theta = {2.0, 0.5, -0.3};
  ASSERT_TRUE(CompleteArimaEstimation(folder, *sample, theta, {}).ok());
  ASSERT_TRUE(fs::exists(folder / kRecursiveForecastFile));

  // A forecast whose coefficients overflow (an MA root far inside the unit
  // circle, over more positions than the sample) goes on without the
  // forecast files of the model before.
  ArimaSample wild = *sample;
  const int m = 60;
  wild.positionRow.resize(m);
  wild.knownPositions = 5;
  wild.data.sampleSize = 5;
  wild.data.x.resize(m, 0);
  wild.data.lags = {{}, {}, {1}, {}};
  wild.data.y.resize(m);
  for (int p = 0; p < m; ++p) wild.data.y(p) = p < 5 ? 1e-60 * std::sin(p + 1.0) : std::nan("");
  const ArimaCompletion f = CompleteArimaEstimation(folder, wild, {2e5}, {});
  EXPECT_TRUE(f.forecastFailed);
  EXPECT_TRUE(f.ok()) << f.progressLines.back();
  EXPECT_FALSE(fs::exists(folder / kRecursiveForecastFile));
  EXPECT_FALSE(fs::exists(folder / kForecastCoefficientFile));
  EXPECT_TRUE(fs::exists(folder / kWaldFileName));

  // A variance not above 0 (as many parameters as observations) stops the
  // completion and removes the earlier model's files.
  ASSERT_TRUE(CompleteArimaEstimation(folder, *sample, theta, {}).ok());
  ArimaSample tiny = *sample;
  tiny.data.sampleSize = 3;
  const ArimaCompletion t = CompleteArimaEstimation(folder, tiny, theta, {});
  EXPECT_EQ(t.stage, ArimaCompletionStage::TValueFailed);
  EXPECT_EQ(t.failedParameter, 0);
  for (const char* name : {"U.TMP", "G.TMP", "DG.TMP", "WALDT.TMP", "ARIMAFCC.TMP", "FORCASTR.TMP"})
    EXPECT_FALSE(fs::exists(folder / name)) << name;

  // A constant series has no R-square.
  ArimaSample flat = *sample;
  flat.data.y.setConstant(1.0);
  EXPECT_EQ(CompleteArimaEstimation(folder, flat, theta, {}).stage, ArimaCompletionStage::ConstantSeries);

  // A damaged lag file is named.
  ASSERT_TRUE(ReplaceWithLines(folder / "ARMAMOD.TMP", {"1", "0", "0", "0", "0"}));
  std::string failed;
  EXPECT_FALSE(LoadArimaSample(folder, kDefaultMissingValueCode, 1, &failed));
  EXPECT_EQ(failed, "ARMAMOD.TMP");
  fs::remove_all(folder);
}

TEST(ArimaRoad, TheSessionTextOfAFailedRunGoesToTheOutputTextOrComesBack) {
  const fs::path folder = test::MakeTempFolder("arima_road_kept");
  const fs::path output = folder / "OUTPUT.TXT";
  test::WriteWholeFile(output.string(), "earlier\r\n");
  EXPECT_FALSE(AppendArimaSessionText(output, "session", "Error").failed());
  EXPECT_EQ(test::ReadWholeFile(output.string()), "earlier\r\nsession\r\nError\r\n");
  // A folder in the output text's place: the text comes back with why.
  fs::remove(output);
  fs::create_directory(output);
  const OutputAppend failed = AppendArimaSessionText(output, "session", "Error");
  ASSERT_TRUE(failed.failed());
  EXPECT_FALSE(failed.cause.empty());
  EXPECT_EQ(failed.text, "session\r\nError\r\n");
  fs::remove_all(folder);
}

// The lags the lag forms offer: a quarter of the sample in each
// non-seasonal group, halves to even, and at least three seasonal lags.
TEST(ArimaLagOffer, AQuarterOfTheSampleAndAtLeastThreeSeasonalLags) {
  struct Case {
    int m, season, nonSeasonal, seasonal;
  };
  const Case cases[] = {
      {160, 4, 40, 20},                   // the seasonal half of the years
      {40, 4, 10, 5},    {20, 12, 5, 3},  // three seasonal lags, though 20 / 12 / 2 rounds to 1
      {10, 1, 2, 0},                      // 2.5 goes to 2, and annual data have no seasonal lags
      {14, 1, 4, 0},                      // 3.5 goes to 4
      {2, 4, 0, 3},                       // no non-seasonal lag below 3 observations
      {300, 12, 75, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + " observations, season " + std::to_string(c.season));
    const ArimaLagOffer o = OfferedArimaLags(c.m, c.season);
    EXPECT_EQ(o.nonSeasonal, c.nonSeasonal);
    EXPECT_EQ(o.seasonal, c.seasonal);
  }
}

}  // namespace
}  // namespace tav
