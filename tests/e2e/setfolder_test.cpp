// SETFOLDER driven through its forms: a recent data folder chosen, one found
// by a scan of the home volume, and a data set of the older two-file format
// converted.
#include <Eigen/Dense>

#include <filesystem>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// Fixture for running SETFOLDER as a user would. A test lays out data folders and a history under
// root, hands RunAtHome the lines of a script that works the forms, and then judges the run by its
// exit code, the program started afterwards and the files left in the work and data folders.
class SetFolderRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("SETFOLDER"), "SETFOLDER");
    other = root + "/projects/gdp";
    // Made empty for each test, so it counts as a data folder in a scan even where the test puts
    // no files in it.
    fs::create_directories(other + "/TAVOLIN.DAT");
  }
  // The home volume is the test's own folder, so a scan stays inside it.
  ProgramRun RunAtHome(const std::vector<std::string>& lines) {
    // One script command to a line, each ended by a newline. The program finds the script through
    // TAVOLIN_SCRIPT, so the file has to be written before the run.
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    WriteWholeFile(script, text);
    return RunProgram(mainFolder + "/SETFOLDER", {work},
                      {{"TAVOLIN_SCRIPT", script}, {"TAVOLIN_SCRIPT_LOG", log}, {"HOME", root}}, 60);
  }
  // Folders go in the given order, each in double quotes and ended by CR LF: /a becomes "/a" and a
  // line end. The tests expect STARTDIR in the same form.
  void WriteHistory(const std::vector<std::string>& folders) {
    std::string bytes;
    for (const auto& f : folders) bytes += "\"" + f + "\"\r\n";
    WriteWholeFile(work + "/HISTORY.TXT", bytes);
  }
  // A minimal data set of one variable, GDP, with the values 1 and 2 for two years from 1990. A
  // failed ASSERT_TRUE leaves only this helper, not the test that called it.
  void WriteDataSetIn(const std::string& dataFolder) {
    DataSetHeader h;
    h.dataType = 1;
    h.firstYear = 1990;
    h.periodsPerYear = 1;
    h.n = 2;
    h.k = 1;
    Eigen::MatrixXd x(2, 1);
    x << 1, 2;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"GDP"}, "Kept"));
  }
  std::string other;
};

TEST_F(SetFolderRun, ARecentDataFolderBecomesTheStartUpFolder) {
  WriteDataSetIn(other + "/TAVOLIN.DAT");
  // start comes first in the history, yet the script expects row 0 of the list to lead to other;
  // root/gone is never created.
  WriteHistory({start, other, root + "/gone"});
  const auto run = RunAtHome(
      {"form TLDAT0",
       "expect Text1 The current start up folder is: " + start +
           ", which contains a sub-folder TAVOLIN.DAT, but with missing or damaged older input "
           "files INPUT and DATINFO.",
       "shot /tmp/setfolder_tldat0.png", "mouse-click Command2", "form TLDAT1",
       "equals Label2 Previous TAVOLIN.DAT sub-folder used:", "equals TavolinDatFolders " + other + "/TAVOLIN.DAT",
       "shot /tmp/setfolder_tldat1.png", "select TavolinDatFolders 0", "mouse-dblclick TavolinDatFolders 0",
       "form TLDAT2", "expect Text1 GDP", "equals Command1 Continue this session", "shot /tmp/setfolder_tldat2.png",
       "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(ReadWholeFile(work + "/STARTDIR"), "\"" + other + "\"\r\n");
  // rfind from position 0 can match only at the very start, so this asks that other, second in the
  // history before the run, now leads it.
  EXPECT_EQ(ReadWholeFile(work + "/HISTORY.TXT").rfind("\"" + other + "\"\r\n", 0), 0u)
      << ReadWholeFile(work + "/HISTORY.TXT");
}

TEST_F(SetFolderRun, ScanOfTheHomeVolumeFindsDataFoldersAndCancelKeepsTheStartFolder) {
  fs::create_directories(root + "/deep/er/TAVOLIN.DAT");
  // The link makes a cycle, since deep/loop leads back to root. A scan that followed it would meet
  // the same folders again; the expected count of 3 is start's, other's and deep/er's, each once.
  fs::create_directory_symlink(root, root + "/deep/loop");
  const auto run =
      RunAtHome({"form TLDAT0", "click Command2", "form TLDAT1", "click Command1", "expect Label0 3 folders found.",
                 "equals TavolinDatFolders " + root + "/deep/er/TAVOLIN.DAT",
                 "equals TavolinDatFolders " + start + "/TAVOLIN.DAT", "enabled Command1 0",
                 "shot /tmp/setfolder_scan.png", "click Command2", "form TLDAT0", "click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string named = ReadWholeFile(work + "/STARTDIR");
  // Keeps the unsigned size() - 4 below from wrapping round on an empty or very short file.
  ASSERT_GE(named.size(), 4u);
  // The 4 characters taken off are two quotes, CR and LF: a 10-character line leaves a path of 6.
  // fs::equivalent compares the folders themselves, so another spelling of the same path passes.
  EXPECT_TRUE(fs::equivalent(named.substr(1, named.size() - 4), start)) << named;
}

// Leaving with a folder in STARTDIR's place: the start-up folder cannot be
// recorded for the programs that follow, and the user is told.
TEST_F(SetFolderRun, LeavingSaysAStartUpFolderThatCannotBeRecorded) {
  // The file must go first, because create_directory cannot replace one. A folder of that name
  // refuses writing even to root, which permission bits would not.
  fs::remove(work + "/STARTDIR");
  fs::create_directory(work + "/STARTDIR");
  const auto run = RunAtHome({"form TLDAT0", "mouse-click Command1", "form MyMessageBoxFrm",
                              "expect Label2 STARTDIR cannot be written (not a",
                              "expect Label2 regular file), so the programs", "answer 1"});
  // The failed record is not fatal: once the message is answered the run ends normally and TAVOLIN
  // still starts.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(SetFolderRun, AnOldTwoFileDataSetIsConverted) {
  // Read against the header expected below: type 2, year 1990, period 2, 4 periods a year, 3
  // observations.
  WriteWholeFile(other + "/TAVOLIN.DAT/DATINFO", "2 1990 2 4 3\r\n");
  // The first line gives 2 variables and the missing value code -99. The name GDP has blanks round
  // it to be trimmed, and the six values are spread unevenly over the lines, so they have to be
  // read as one stream.
  WriteWholeFile(other + "/TAVOLIN.DAT/INPUT", "2 -99\r\n GDP \r\nRate\r\n1.5 -99\r\n2\r\n3 4 5\r\n");
  WriteHistory({other});
  // Command1 is clicked three times on TLDAT2: first it opens the frame for the title, then it
  // converts with the typed title, and as Done it leaves.
  const auto run = RunAtHome(
      {"form TLDAT0", "click Command2", "form TLDAT1", "dblclick TavolinDatFolders 0", "form TLDAT2",
       "equals Text1 Data type = Quarterly time series, starting from quarter 1990.2",
       "equals Text1 Missing value code =-99", "equals Command1 Make new input files", "click Command1",
       "visible Frame1 1", "type Text2 Converted", "shot /tmp/setfolder_old.png", "click Command1",
       "shot /tmp/setfolder_converted.png", "equals Command1 Done",
       "equals Text1 Number of data entries counted = 6 = 2 x 3: OK", "visible Command2 0", "click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DataSetHeader h;
  h.dataType = 2;
  h.firstYear = 1990;
  h.firstPeriod = 2;
  h.periodsPerYear = 4;
  h.n = 3;
  h.k = 2;
  h.missingCode = -99;
  Eigen::MatrixXd x(3, 2);
  // Filled row by row: (1.5, -99), (2, 3), (4, 5). The missing value stays in the matrix as its
  // code.
  x << 1.5, -99, 2, 3, 4, 5;
  // The expected files come from the same writers in a folder of their own, so the converted ones
  // can be compared byte for byte, title included.
  const std::string expected = root + "/expected";
  fs::create_directories(expected);
  ASSERT_TRUE(WriteDataMatrix(expected + "/INPUT1.RAN", h, x));
  ASSERT_TRUE(WriteVariableNames(expected + "/INPUT2.RAN", {"GDP", "Rate"}, "Converted"));
  EXPECT_EQ(ReadWholeFile(other + "/TAVOLIN.DAT/INPUT1.RAN"), ReadWholeFile(expected + "/INPUT1.RAN"));
  EXPECT_EQ(ReadWholeFile(other + "/TAVOLIN.DAT/INPUT2.RAN"), ReadWholeFile(expected + "/INPUT2.RAN"));
  // Conversion adds files and does not use up the old INPUT.
  EXPECT_TRUE(Exists(other + "/TAVOLIN.DAT/INPUT"));
  EXPECT_TRUE(Exists(other + "/TAVOLIN.DAT/INPUT.CSV"));
}

TEST_F(SetFolderRun, AConversionThatCannotBeInstalledKeepsTheNewDataSetInTheWorkFolder) {
  const std::string info = "2 1990 2 4 3\r\n", input = "2 -99\r\n GDP \r\nRate\r\n1.5 -99\r\n2\r\n3 4 5\r\n";
  WriteWholeFile(other + "/TAVOLIN.DAT/DATINFO", info);
  WriteWholeFile(other + "/TAVOLIN.DAT/INPUT", input);
  // A folder in the way of the new values file: its rename into place fails,
  // for root too.
  fs::create_directories(other + "/TAVOLIN.DAT/INPUT1.RAN/held");
  WriteHistory({other});
  // After the refusal Command1 is hidden, so Command2 is the way back to TLDAT0.
  const auto run = RunAtHome({"form TLDAT0", "click Command2", "form TLDAT1", "dblclick TavolinDatFolders 0",
                              "form TLDAT2", "click Command1", "type Text2 Converted", "click Command1",
                              "expect Text1 The new data set could not be installed in " + other + "/TAVOLIN.DAT",
                              "expect Text1 the new data set is kept in " + work, "visible Command1 0",
                              "click Command2", "form TLDAT0", "click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> names;
  // The 2 is the number of variables in the old INPUT.
  ASSERT_TRUE(ReadInto(ReadVariableNames(work + "/INPUT2.RAN", 2), names));
  EXPECT_EQ(names, (std::vector<std::string>{"GDP", "Rate"}));
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(work + "/INPUT1.RAN"), h));
  EXPECT_EQ(h.n, 3);
  EXPECT_EQ(h.k, 2);
  // A failed installation must leave the data folder as it was: both old files unchanged, the
  // obstacle still in place, and no INPUT2.RAN without its matching values file.
  EXPECT_EQ(ReadWholeFile(other + "/TAVOLIN.DAT/DATINFO"), info);
  EXPECT_EQ(ReadWholeFile(other + "/TAVOLIN.DAT/INPUT"), input);
  EXPECT_TRUE(fs::is_directory(other + "/TAVOLIN.DAT/INPUT1.RAN/held"));
  EXPECT_FALSE(Exists(other + "/TAVOLIN.DAT/INPUT2.RAN"));
}

}  // namespace
}  // namespace tav::test
