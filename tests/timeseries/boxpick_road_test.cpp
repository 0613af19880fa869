// The model-selection road: the sample of the search taken from the
// hand-over files of the chosen series, the observation flags before the sample cleared,
// and the criteria file, appended model by model and read back.
#include "timeseries/boxpick/boxpick_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/arima_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/support/run_program.h"
#include "text/timeseries/arma_order_search_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Ten observations; the estimation sample is observations 5 to 9.
fs::path WriteSampleFixture(const std::string& stem) {
  const fs::path folder = test::MakeTempFolder(stem);
  SeriesSet ys{{"(1-L)y"}, Eigen::VectorXd(10)}, xs{{"t", "1"}, Eigen::MatrixXd(10, 2)};
  ObservationFlagsFile obs;
  for (int t = 0; t < 10; ++t) {
    // Every row gets a different value, so a sample that starts one row off shows up in the checks
    // on y and x.
    ys.values(t, 0) = 0.5 * t * t;
    xs.values(t, 0) = t + 1;
    xs.values(t, 1) = 1;
    obs.labels.push_back("2001." + std::to_string(t + 1));
    // Zero-based rows 4 to 8, which are observations 5 to 9; row 9 lies after the sample.
    const int8_t sample = t >= 4 && t < 9;
    // The second flag is 0 in the first row only, so the rows before the sample start out as {1,
    // 0, 0} once and {1, 1, 0} three times.
    obs.flags.push_back({1, static_cast<int8_t>(t >= 1), sample});
  }
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(WriteVariableFile(folder / "Y.TMP", ys));
  EXPECT_TRUE(WriteVariableFile(folder / "X.TMP", xs));
  EXPECT_TRUE(WriteObservationFlagsFile(folder / "OBS.TMP", obs));
  return folder;
}

TEST(BoxpickRoad, TheSampleIsTheEstimationSampleAndTheFlagsBeforeItAreCleared) {
  const fs::path folder = WriteSampleFixture("boxpick-road-sample");
  // Read before the clearing, which rewrites this same file.
  const auto before = ReadObservationFlagsFile(folder / "OBS.TMP");
  const auto data = LoadSubModelSample(folder, 12);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->sampleSize, 5);
  EXPECT_EQ(data->season, 12);
  // Sample row 0 is fixture row 4, so y is 0.5 * 4 * 4 = 8; sample row 4 is fixture row 8, whose
  // first regressor is 8 + 1 = 9.
  EXPECT_EQ(data->y(0), 0.5 * 16);
  EXPECT_EQ(data->x(4, 0), 9);
  EXPECT_EQ(data->x(4, 1), 1);

  ASSERT_TRUE(ClearFlagsBeforeSample(folder));
  const auto after = ReadObservationFlagsFile(folder / "OBS.TMP");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->labels, before->labels);
  for (size_t t = 0; t < 10; ++t) {
    // Only the first two flags go to 0 and the third is kept; rows from t = 4 on stay as they
    // were, including the one after the sample.
    const ObservationFlag expected = t < 4 ? ObservationFlag{0, 0, before->flags[t].c} : before->flags[t];
    EXPECT_EQ(after->flags[t], expected) << t;
  }
  // No file, or one not in its layout: the file's name comes back.
  std::string failed;
  fs::remove(folder / "X.TMP");
  EXPECT_FALSE(LoadSubModelSample(folder, 12, &failed));
  EXPECT_EQ(failed, "X.TMP");
}

TEST(BoxpickRoad, TheCriteriaFileHoldsFourLinesAModelInModelOrder) {
  const fs::path folder = test::MakeTempFolder("boxpick-road-criteria");
  test::WriteWholeFile((folder / "INFCRIT.TMP").string(), "left from an earlier run\r\n");
  // Emptying has to come before the first append, since appending keeps what the file already
  // holds.
  ASSERT_TRUE(EmptySubModelCriteriaFile(folder / kSubModelCriteriaFile));
  EXPECT_EQ(test::ReadWholeFile((folder / "INFCRIT.TMP").string()), "");
  std::vector<SubModelRecord> records(3);
  for (int m = 0; m < 3; ++m) {
    records[static_cast<size_t>(m)].orders = {m, 0, 1, 0};
    // Values such as -1/3 have no finite decimal form, so the exact comparison at the end holds
    // only if the file keeps full double precision.
    for (int c = 0; c < 3; ++c) records[static_cast<size_t>(m)].criteria[c] = 0.1 * m - 1.0 / (c + 3);
  }
  ASSERT_TRUE(AppendSubModelCriteria(folder / kSubModelCriteriaFile, {records[0], records[1]}));
  // A second call must add to the first two models, not replace them: 3 models of 4 lines give the
  // 12 lines expected below.
  ASSERT_TRUE(AppendSubModelCriteria(folder / kSubModelCriteriaFile, {records[2]}));
  const auto lines = ReadLines(folder / "INFCRIT.TMP");
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 12u);
  const auto back = ParseSubModelRecords(*lines);
  ASSERT_TRUE(back);
  for (size_t m = 0; m < 3; ++m) {
    EXPECT_EQ((*back)[m].orders, records[m].orders);
    for (int c = 0; c < 3; ++c) EXPECT_EQ((*back)[m].criteria[c], records[m].criteria[c]);
  }
}

}  // namespace
}  // namespace tav
