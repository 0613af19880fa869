// The files of the nonlinear model run-time: the model file and its
// templates, the model data from the specification's hand-over files, and
// the debug log's files. Written as the suite writes them, read back, and
// refused when cut short or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/debug_log_files.h"
#include "common/model_data.h"
#include "common/model_program_file.h"
#include "common/nonlinear_run.h"
#include "common/observation_flags_file.h"
#include "common/variable_file.h"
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

TEST_F(NonlinearFiles, ModelFileWithAndWithoutHeader) {
  const ModelFileContent model{0, {{{1, 3}, "Linear combination"}, {{4}, "LOG(z)#log of \xC3\xA9"}, {{5}, "Model"}}};
  ASSERT_TRUE(WriteModelProgramFile(Path("OPTLIKMOD.TMP"), model));
  EXPECT_EQ(ReadWholeFile(Path("OPTLIKMOD.TMP")),
            "2\r\n1\r\n3\r\n\"Linear combination\"\r\n1\r\n4\r\n\"LOG(z)#log of \xE9\"\r\n1\r\n5\r\n\"Model\"\r\n");
  const auto read = ReadModelProgramFile(Path("OPTLIKMOD.TMP"));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, model);

  ModelFileContent stored = model;
  stored.initialVariables = 3;
  ASSERT_TRUE(WriteModelProgramFile(Path("TEMPLATE_OPTLIK.002"), stored));
  EXPECT_TRUE(ReadWholeFile(Path("TEMPLATE_OPTLIK.002")).starts_with("\"Begin = 3\"\r\n2\r\n"));
  const auto again = ReadModelProgramFile(Path("TEMPLATE_OPTLIK.002"));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, stored);

  // Blanks and quotes around the text go; LF line ends are read too.
  WriteWholeFile(Path("M.TMP"), "\" Begin =  2 \"\n1\n2\n\"  EXP(z)  \"\n1\n3\n Model\n");
  const auto loose = ReadModelProgramFile(Path("M.TMP"));
  ASSERT_TRUE(loose);
  EXPECT_EQ(*loose, (ModelFileContent{2, {{{2}, "EXP(z)"}, {{3}, "Model"}}}));
}

TEST_F(NonlinearFiles, DamagedModelFilesAreRefused) {
  const ModelFileContent model{3, {{{1, 3}, "Linear combination"}, {{4}, "Model"}}};
  ASSERT_TRUE(WriteModelProgramFile(Path("M.TMP"), model));
  const std::string bytes = ReadWholeFile(Path("M.TMP"));
  for (size_t length = 0; length < bytes.size(); ++length) {
    WriteWholeFile(Path("CUT.TMP"), bytes.substr(0, length));
    EXPECT_FALSE(ReadModelProgramFile(Path("CUT.TMP"))) << length;
  }
  const char* damaged[] = {
      "0\r\n\"Model\"\r\n",                            // no variables
      "-1\r\n\"Model\"\r\n",                           // a negative count
      "1\r\nx\r\n\"Model\"\r\n",                       // a number that is none
      "1.5\r\n1\r\n\"Model\"\r\n",                     // a count that is not whole
      "\"Begin = three\"\r\n1\r\n1\r\n\"Model\"\r\n",  // a header without number
      "1\r\n1\r\n\"LOG(z)\"\r\n",                      // no model step
  };
  for (const char* text : damaged) {
    WriteWholeFile(Path("BAD.TMP"), text);
    const auto r = ReadModelProgramFile(Path("BAD.TMP"));
    ASSERT_FALSE(r) << text;
    EXPECT_FALSE(r.failure().cause.empty());
  }
  EXPECT_FALSE(ReadModelProgramFile(Path("MISSING.TMP")));
}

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
  EXPECT_EQ(ReadDebugDefinitions(Path(kDebugDefinitionsFile)), lines);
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
  ASSERT_TRUE(WriteModelProgramFile(
      Path("CURVFITMOD.TMP"),
      {0, {{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)"}, {{2}, "Model"}}}));
  const RunPreparation refused = PrepareModelProgramFile(Path("CURVFITMOD.TMP"), 1, false, "curvfit");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.title, "CURVFIT");
  EXPECT_FALSE(refused.message.empty());
  ASSERT_TRUE(WriteModelProgramFile(Path("OPTLIKMOD.TMP"), {0, {{{1}, "c*z, with c = 2.5"}, {{2}, "Model"}}}));
  ASSERT_TRUE(PrepareModelProgramFile(Path("OPTLIKMOD.TMP"), 1, false, "optlik").ok);
  EXPECT_EQ(NonlinearRun().program.steps.at(0).constant, 2.5);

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
