// The installation road of the import programs, driven through a test
// program: a new start-up folder, overwrite or merge into a folder that
// holds a data set, Cancel, and the file finder's first stage.
#include <Eigen/Dense>
#include <filesystem>

#include "common/dataset_files.h"
#include "files/session_file_names.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"
#include "tests/support/rename_faults.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

DataSetHeader Annual(int16_t year, int16_t n, int16_t k) {
  return {.dataType = 1,
          .firstYear = year,
          .firstPeriod = 0,
          .periodsPerYear = 1,
          .n = n,
          .k = k,
          .missingCode = -99999.99};
}

class InstallRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/INSTALLTEST", "INSTALLTEST");
  }
  void Stage(const std::string& folder, const DataSetHeader& h, const std::string& comment) {
    Eigen::MatrixXd x(h.n, h.k);
    for (int j = 0; j < h.k; ++j)
      for (int t = 0; t < h.n; ++t) x(t, j) = 10 * j + t;
    std::vector<std::string> names;
    for (int j = 0; j < h.k; ++j) names.push_back(comment + std::to_string(j + 1));
    ASSERT_TRUE(WriteDataMatrix(folder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(folder + "/INPUT2.RAN", names, comment));
  }
  DataSetHeader Header(const std::string& folder) {
    DataSetHeader h;
    EXPECT_TRUE(ReadInto(ReadDataSetHeader(folder + "/INPUT1.RAN"), h));
    return h;
  }
  std::string Shot(const std::string& name) const {
    return std::string("shot ") + (fs::temp_directory_path() / ("tavolin-" + name + ".png")).string();
  }
};

TEST_F(InstallRun, IntoANewSubFolderOfTheStartUpFolder) {
  Stage(work, Annual(1990, 5, 2), "new");
  const auto run =
      Run("INSTALLTEST",
          {"form InstallTest1", "mouse-click Command1", "form AboutStartFolder",
           "expect Text1 which does not contain a sub-folder TAVOLIN.DAT.",
           "expect Text1 stored in folder " + work + " will be copied to the new sub-folder TAVOLIN.DAT, and you",
           Shot("about"), "mouse-click Command2", "form StartupDir", Shot("startupdir"),
           "keyboard Text1 \\fresh\\sub\\", "mouse-click Command4", "enabled Command1 1", "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  const std::string fresh = start + "/fresh";
  EXPECT_EQ(Header(fresh + "/TAVOLIN.DAT"), Annual(1990, 5, 2));
  EXPECT_TRUE(Exists(fresh + "/TAVOLIN.DAT/INPUT.CSV"));
  EXPECT_FALSE(Exists(fresh + "/sub"));
  EXPECT_EQ(ReadWholeFile(work + "/STARTDIR"), "\"" + fresh + "\"\r\n");
  // No history yet: it starts from STARTDIR, which already names the new folder.
  EXPECT_EQ(ReadWholeFile(work + "/HISTORY.TXT"), "\"" + fresh + "\"\r\n");
  EXPECT_FALSE(Exists(work + "/INPUT1.RAN"));
  EXPECT_FALSE(Exists(work + "/INPUT2.RAN"));
}

// With a disk that fails the first write of the CSV copy, the data set is
// installed, or merged into the installed one, all the same and the user is
// told that its copy is missing, and why.
TEST_F(InstallRun, ACopyThatCannotBeWrittenIsSaidWithItsCause) {
  Stage(work, Annual(1990, 5, 2), "new");
  const auto run = Run(
      "INSTALLTEST",
      {"form InstallTest1", "mouse-click Command1", "form AboutStartFolder", "mouse-click Command2", "form StartupDir",
       "keyboard Text1 \\fresh\\", "mouse-click Command4", "enabled Command1 1", "mouse-click Command1",
       "form MyMessageBoxFrm", "expect Label2 The new data set has been installed, but its copy",
       "expect Label2 (Input/output error).", "answer 1"},
      {work}, FailFirstWriteInto(kNewCsvFile));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Header(start + "/fresh/TAVOLIN.DAT"), Annual(1990, 5, 2));
  EXPECT_FALSE(Exists(start + "/fresh/TAVOLIN.DAT/INPUT.CSV"));
}

TEST_F(InstallRun, ACopyThatCannotBeWrittenBesideAMergedDataSetIsSaidWithItsCause) {
  Stage(dataFolder, Annual(1995, 16, 1), "old");
  Stage(work, Annual(1990, 11, 2), "new");
  const auto run = Run(
      "INSTALLTEST",
      {"form InstallTest1", "click Command1", "form AboutStartFolder", "click Command2", "form StartupDir",
       "click Command1", "form DCurrent", "click Command1", "form DMergeO", "click Command1", "form MyMessageBoxFrm",
       "expect Label2 The CSV copy of the data set, TAVOLIN.DAT/INPUT.CSV, could not be written",
       "expect Label2 (Input/output error).", "answer 1"},
      {work}, FailFirstWriteInto(kNewCsvFile));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Header(dataFolder), Annual(1990, 21, 3));
  EXPECT_FALSE(Exists(dataFolder + "/INPUT.CSV"));
}

TEST_F(InstallRun, MergeIntoTheInstalledDataSet) {
  Stage(dataFolder, Annual(1995, 16, 1), "old");
  Stage(work, Annual(1990, 11, 2), "new");
  const auto run =
      Run("INSTALLTEST",
          {"form InstallTest1", "click Command1", "form AboutStartFolder", "click Command2", "form StartupDir",
           "click Command1", "form DCurrent", "expect Label0 Current data in folder " + start + "/TAVOLIN.DAT",
           "equals Text1 old1    {t = 1(=1995) -> 16(=2010)}", "expect Command1 Overwrite or merge", Shot("dcurrent"),
           "click Command1", "form DMergeO", "equals List4 Number of observations: 11",
           "equals List16 Last Observation:  2010", "enabled Command1 1", "visible Frame1 0", Shot("dmergeo"),
           "click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(Header(dataFolder), Annual(1990, 21, 3));
  EXPECT_NE(ReadWholeFile(dataFolder + "/INPUT.CSV").find("\"new1\",\"new2\",\"old1\""), std::string::npos);
  for (const char* f : {"/INPUT1.RAN", "/INPUT2.RAN", "/INPUT1.TMP", "/INPUT2.TMP"})
    EXPECT_FALSE(Exists(work + f)) << f;
}

TEST_F(InstallRun, CrossSectionsOfEqualSizeMergeOnlyAfterYes) {
  DataSetHeader cross{.dataType = 0, .firstYear = 1, .firstPeriod = 0, .periodsPerYear = 1, .n = 5, .k = 1};
  Stage(dataFolder, cross, "old");
  Stage(work, cross, "new");
  const auto run = Run("INSTALLTEST", {"form InstallTest1", "click Command1", "form AboutStartFolder", "click Command2",
                                       "form StartupDir", "click Command1", "form DCurrent", "click Command1",
                                       "form DMergeO", "enabled Command1 0", "visible Frame1Yes 1",
                                       "expect Frame1Text Merging cross-section data usually makes no sense!",
                                       Shot("dmergeo-ask"), "click Frame1No", "enabled Command1 0", "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // "No" left only overwrite: the new data set replaced the old one.
  EXPECT_EQ(ReadWholeFile(dataFolder + "/INPUT2.RAN").substr(0, 3), "new");
}

TEST_F(InstallRun, DifferentFrequencyOffersOverwriteOnlyAndCancelKeepsEverything) {
  Stage(dataFolder,
        DataSetHeader{.dataType = 2, .firstYear = 1990, .firstPeriod = 1, .periodsPerYear = 4, .n = 8, .k = 1}, "old");
  Stage(work, Annual(1990, 5, 2), "new");
  const std::string staged = ReadWholeFile(work + "/INPUT1.RAN"), installed = ReadWholeFile(dataFolder + "/INPUT1.RAN");
  const auto run = Run("INSTALLTEST", {"form InstallTest1", "click Command1", "form AboutStartFolder", "click Command2",
                                       "form StartupDir", "click Command1", "form DCurrent",
                                       "expect Command1 Overwrite", "click Command3", "form InstallTest1",
                                       "click Command2", "form FindFile", "expect Label0 Find a CSV file",
                                       "expect OK Option OK", "enabled Option2 1", Shot("findfile"), "click Cancel"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(work + "/INPUT1.RAN"), staged);
  EXPECT_EQ(ReadWholeFile(dataFolder + "/INPUT1.RAN"), installed);
  EXPECT_EQ(ReadWholeFile(work + "/STARTDIR"), "\"" + start + "/\"\r\n");
}

}  // namespace
}  // namespace tav::test
