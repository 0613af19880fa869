// CROSSTAB run whole under a script: the selection, the three files written
// from it (with and without the observation column), each opened in the
// desktop's program for it, and the data set left as it was.
#include <Eigen/Dense>

#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"

namespace tav::test {
namespace {

class CrossTabRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("CROSSTAB"), "CROSSTAB");
    DataSetHeader h;
    h.dataType = 0;
    h.firstYear = 1;
    h.firstPeriod = 1;
    h.periodsPerYear = 1;
    h.n = 4;
    h.k = 2;
    h.missingCode = kDefaultMissingValueCode;
    Eigen::MatrixXd x(4, 2);
    x << 12.5, 3, 7.25, 2, kDefaultMissingValueCode, 4, 30, 9;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"Sales", "Staff"}, "data table test"));
  }
  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
};

TEST_F(CrossTabRun, WritesTheThreeFilesAndOpensTheOneAskedFor) {
  const std::string dataSet = Data("INPUT1.RAN") + Data("INPUT2.RAN");
  const auto run = Run(
      "CROSSTAB", {"form SelVar1", "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-click Command1",
                   "form CROSSTABFORM", "equals Label0 Data table",
                   // The buttons name this desktop's programs, not another's.
                   "equals Command3 In table format via the text editor (1)",
                   "equals Command5 As space delimited data file via the text editor (2)",
                   "equals Command2 As CSV data file via the spreadsheet program (or the text editor) (3)",
                   "mouse-click Command3", "visible Label2 1", "enabled Command3 1", "shot /tmp/tavolin-crosstab.png",
                   "mouse-click Check2", "mouse-click Command2", "enabled Command2 0", "enabled Command5 1",
                   "mouse-click Command6", "form SelVar1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string folder = std::filesystem::canonical(dataFolder).string();
  EXPECT_EQ(Starts(),
            (std::vector<ProgramStart>{
                {"xdg-open", {folder + "/CROSSTAB.TMP"}}, {"xdg-open", {folder + "/TMP.CSV"}}, {"TAVOLIN", {work}}}));
  // The second click wrote all three files again, without the observation column.
  EXPECT_EQ(Data("CROSSTAB.TMP"),
            "Column 1: Sales\r\nColumn 2: Staff\r\n     1 2\r\n--------\r\n 12.50 3\r\n  7.25 2\r\n  N.A. 4\r\n"
            " 30.00 9\r\n");
  EXPECT_EQ(Data("TMP.CSV"), "\"Sales\",\"Staff\"\r\n12.5,3\r\n7.25,2\r\n,4\r\n30,9\r\n");
  EXPECT_EQ(Data("SDT_DATA.TMP"),
            " 2            -99999.99 \r\nSales\r\nStaff\r\n"
            "     12.500000000 3.000000000\r\n      7.250000000 2.000000000\r\n"
            " -99999.990000000 4.000000000\r\n     30.000000000 9.000000000\r\n");
  EXPECT_EQ(Data("INPUT1.RAN") + Data("INPUT2.RAN"), dataSet);
}

TEST_F(CrossTabRun, TableWithTheObservationColumn) {
  const auto run = Run("CROSSTAB", {"form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1",
                                    "form CROSSTABFORM", "mouse-click Command5", "visible Label2 1",
                                    "mouse-click Command6", "form SelVar1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("CROSSTAB.TMP"),
            "Column 1: Observation\r\nColumn 2: Sales\r\n 1     2\r\n--------\r\n 1 12.50\r\n 2  7.25\r\n 3  N.A.\r\n"
            " 4 30.00\r\n");
  EXPECT_EQ(Data("TMP.CSV"), "\"Observation\",\"Sales\"\r\n1,12.5\r\n2,7.25\r\n3,\r\n4,30\r\n");
}

// A file that cannot be replaced is named in a message; the other two are
// still written and the one asked for is still opened.
TEST_F(CrossTabRun, AFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(dataFolder + "/TMP.CSV");
  const auto run =
      Run("CROSSTAB", {"form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1", "form CROSSTABFORM",
                       "mouse-click Command3", "form MyMessageBoxFrm",
                       "expect Label2 Could not write TAVOLIN.DAT/TMP.CSV", "answer 1", "form CROSSTABFORM",
                       "enabled Command3 1", "mouse-click Command6", "form SelVar1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(dataFolder + "/TMP.CSV"));
  EXPECT_NE(Data("SDT_DATA.TMP").find("Sales"), std::string::npos);
  const std::string folder = std::filesystem::canonical(dataFolder).string();
  EXPECT_EQ(Starts(), (std::vector<ProgramStart>{{"xdg-open", {folder + "/CROSSTAB.TMP"}}, {"TAVOLIN", {work}}}));
}

}  // namespace
}  // namespace tav::test
