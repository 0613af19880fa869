// The files of the nonlinear model run-time: the model data from the
// specification's hand-over files, the debug log's files, and the model
// file's way into a prepared program. Written as the suite writes them, read
// back, and refused when cut short or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/nonlinear_run.h"
#include "files/debug_log_files.h"
#include "files/model_data.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class NonlinearFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_nonlinear"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (fs::path(folder_) / name).string(); }
  std::string folder_;
};

TEST_F(NonlinearFiles, ModelDataKeepsTheEstimationSample) {
  SeriesSet y{{"y"}, Eigen::MatrixXd(4, 1)};
  y.values << 1, 2, 3, 4;
  SeriesSet x{{"x", "1"}, Eigen::MatrixXd(4, 2)};
  x.values << 10, 1, 20, 1, 30, 1, 40, 1;
  ObservationFlagsFile obs{{"1", "2", "3", "4"}, {{1, 1, 1}, {1, 1, 0}, {1, 1, 1}, {0, 0, 0}}};
  ASSERT_TRUE(WriteVariableFile(Path("Y.TMP"), y));
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  ASSERT_TRUE(WriteObservationFlagsFile(Path("OBS.TMP"), obs));
  const auto data = LoadModelData(Path("Y.TMP"), Path("X.TMP"), Path("OBS.TMP"));
  ASSERT_TRUE(data);
  Eigen::MatrixXd expected(2, 3);
  expected << 1, 10, 1, 3, 30, 1;
  EXPECT_EQ(*data, expected);

  // Files that do not agree, or an empty sample, are refused with the file at fault.
  SeriesSet shortX{{"x"}, Eigen::MatrixXd(3, 1)};
  shortX.values << 1, 2, 3;
  ASSERT_TRUE(WriteVariableFile(Path("X3.TMP"), shortX));
  const auto mismatch = LoadModelData(Path("Y.TMP"), Path("X3.TMP"), Path("OBS.TMP"));
  ASSERT_FALSE(mismatch);
  EXPECT_EQ(mismatch.failure().path, Path("X3.TMP"));
  ObservationFlagsFile none{{"1", "2", "3", "4"}, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}}};
  ASSERT_TRUE(WriteObservationFlagsFile(Path("OBS0.TMP"), none));
  EXPECT_FALSE(LoadModelData(Path("Y.TMP"), Path("X.TMP"), Path("OBS0.TMP")));
  EXPECT_FALSE(LoadModelData(Path("Y.TMP"), Path("X.TMP"), Path("NOOBS.TMP")));
}

TEST_F(NonlinearFiles, DebugDefinitionsAndLog) {
  const std::vector<std::string> lines = {"X(1)=y", "X(2)=LOG[X(1)]"};
  ASSERT_TRUE(WriteDebugDefinitions(Path(kDebugDefinitionsFile), lines));
  EXPECT_EQ(ReadWholeFile(Path(kDebugDefinitionsFile)), "\"X(1)=y\"\r\n\"X(2)=LOG[X(1)]\"\r\n");
  EXPECT_EQ(*ReadDebugDefinitions(Path(kDebugDefinitionsFile)), lines);
  const std::vector<double> values = {0, 0.25, 0};
  const std::vector<double> b = {0.5};
  ASSERT_TRUE(
      WriteEvaluationDebugLog(Path(kDebugDefinitionsFile), Path(kDebugLogFile), 3, b, values, 2, "X(2)=LOG[X(1)]"));
  EXPECT_EQ(ReadWholeFile(Path(kDebugLogFile)),
            "Last observation = 3\r\nLast parameter values:\r\nb(1) = .5\r\n2.50000000E-001 = X(1)=y\r\n"
            "Error          = X(2)=LOG[X(1)]\r\nX(2)=LOG[X(1)]\r\n"
            "The following transformations could not be computed\r\n");
  EXPECT_FALSE(WriteEvaluationDebugLog(Path("NODEBUG.TMP"), Path(kDebugLogFile), 3, b, values, 2, ""));
}

TEST_F(NonlinearFiles, PreparingTheRunRefusesWhatCannotBeEvaluated) {
  ASSERT_TRUE(WriteModelFileContent(
      Path("CURVFITMOD.TMP"),
      {0, {{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)"}, {{2}, "Model"}}}));
  const RunPreparation refused = PrepareModelProgramFile(Path("CURVFITMOD.TMP"), 1, false, "curvfit");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.title, "CURVFIT");
  EXPECT_FALSE(refused.message.empty());
  ASSERT_TRUE(WriteModelFileContent(Path("OPTLIKMOD.TMP"), {0, {{{1}, "c*z, with c = 2.5"}, {{2}, "Model"}}}));
  const RunPreparation prepared = PrepareModelProgramFile(Path("OPTLIKMOD.TMP"), 1, false, "optlik");
  ASSERT_TRUE(prepared.ok);
  EXPECT_EQ(prepared.program.steps.at(0).constant, 2.5);

  const BoundsReading bounds = ReadParameterBounds({"-1,5", "0"}, {"2", "1E3"}, 2);
  EXPECT_EQ(bounds.badItem, -1);
  EXPECT_EQ(bounds.lower, (std::vector<double>{-1.5, 0}));
  EXPECT_EQ(bounds.upper, (std::vector<double>{2, 1000}));
  const BoundsReading bad = ReadParameterBounds({"0", "0"}, {"1", "x"}, 2);
  EXPECT_EQ(bad.badItem, 1);
  EXPECT_TRUE(bad.badInUpper);
}

}  // namespace
}  // namespace tav
