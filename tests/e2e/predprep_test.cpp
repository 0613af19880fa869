// PREDPREP driven through its form on a real quarterly data set (gretl's
// data9-7, 1975.1 to 1990.4): periods appended, with the calendar gretl gives
// them, and removed; a data set without a missing-value code gets one only
// when periods are appended and the user agrees; the 16-bit bound; Cancel
// and a data set that cannot be written leave both files as they were.
#include <Eigen/Dense>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/session.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"
#include "tests/support/reference_tables.h"
#include "text/core/observation_label.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// The fixture keeps the data set in memory first: SetUp fills names, x and header, a test may then
// alter them, and only WriteDataSet puts them on disk. The two Expect helpers compare the files
// with what that call left in the members, so it has to come before them.
class PredprepRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("PREDPREP"), "PREDPREP");
    const auto cells = ReferenceCells("editing", "future_periods_input.csv");
    // One row of names and 64 quarters: 1975.1 to 1990.4 is 16 years of 4 periods.
    ASSERT_EQ(cells.size(), 65U);
    names = cells[0];
    x.resize(64, static_cast<Eigen::Index>(names.size()));
    // Row t of x comes from cells[t + 1], because cells[0] holds the names.
    for (Eigen::Index t = 0; t < x.rows(); ++t)
      for (Eigen::Index j = 0; j < x.cols(); ++j) x(t, j) = ReferenceCellNumber(cells[t + 1][j]);
    header.dataType = 2;
    header.firstYear = 1975;
    header.firstPeriod = 1;
    header.periodsPerYear = 4;
    header.missingCode = kDefaultMissingValueCode;
  }
  // The counts are taken from x at this point, so a test that resizes x or blanks cells must do so
  // before the call. The bytes are read back from disk afterwards, which lets later checks compare
  // whole files and not just the parsed numbers.
  void WriteDataSet() {
    header.n = static_cast<int16_t>(x.rows());
    header.k = static_cast<int16_t>(x.cols());
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", header, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", names, "Quarterly"));
    values = Data("INPUT1.RAN");
    namesBytes = Data("INPUT2.RAN");
  }
  // Meaningful only after WriteDataSet, which stores the two byte strings compared here.
  void ExpectUnchanged() const {
    EXPECT_EQ(Data("INPUT1.RAN"), values);
    EXPECT_EQ(Data("INPUT2.RAN"), namesBytes);
  }
  // The data set now holds expected under the old header with n rows and
  // the given code; names and comment as they were.
  void ExpectDataSet(const Eigen::MatrixXd& expected, double code) const {
    DataSetHeader h;
    ASSERT_TRUE(ReadInto(ReadDataSetHeader(dataFolder + "/INPUT1.RAN"), h));
    // Starting from the header that was written makes the comparison cover the type, the calendar
    // and k as well; only n and the code may differ.
    DataSetHeader want = header;
    want.n = static_cast<int16_t>(expected.rows());
    want.missingCode = code;
    EXPECT_EQ(h, want);
    Eigen::MatrixXd now;
    ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), now));
    // Compared without a tolerance: the old observations must come through the rewrite exactly.
    EXPECT_EQ(now, expected);
    EXPECT_EQ(Data("INPUT2.RAN"), namesBytes);
  }
  // The whole result is filled with the code and the old rows are then laid over the top, so the
  // last p rows stay missing in every column. With 64 rows and p = 4, rows 64 to 67 hold only the
  // code.
  static Eigen::MatrixXd Appended(const Eigen::MatrixXd& m, int p, double code) {
    Eigen::MatrixXd out = Eigen::MatrixXd::Constant(m.rows() + p, m.cols(), code);
    out.topRows(m.rows()) = m;
    return out;
  }

  std::vector<std::string> names;
  Eigen::MatrixXd x;
  DataSetHeader header;
  std::string values, namesBytes;
};

TEST_F(PredprepRun, AppendsFourQuartersThatContinueTheCalendarAsInGretl) {
  WriteDataSet();
  // Started from the main program's menu: Menu > Input > the item of row 6.
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  const auto menu = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(2)",
                                    "expect Label3(6) Prepare time series for forecasting", "mouse-click Label3(6)"});
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  ASSERT_EQ(Starts(), Started("PREDPREP", {work}));
  // "Up" has the focus when the form is ready.
  const auto run =
      Run("PREDPREP", {"form PREDPREP", "equals List1 QNC {m = 0}", "enabled PeriodDown 0", "enabled Command1 0",
                       "press Space", "press Space", "mouse-click PeriodUp", "mouse-click PeriodUp",
                       "equals Label2 Number of future periods with which you want to append the data "
                       "file with missing values = 4",
                       "shot /tmp/predprep_append.png", "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // Two presses of Space on the focused button and two clicks on PeriodUp add up to the 4 periods,
  // giving 68 rows.
  ExpectDataSet(Appended(x, 4, kDefaultMissingValueCode), kDefaultMissingValueCode);
  const auto dates = ReferenceCells("editing", "future_periods.csv");
  ASSERT_EQ(dates.size(), 5U);
  // Row 0 is the heading, which leaves one row for each of the 4 appended quarters.
  for (std::size_t i = 1; i < dates.size(); ++i) {
    std::string date = dates[i][1];
    // The reference separates year and quarter by a colon and the label by a point: 1991:1 has to
    // match 1991.1.
    date[date.find(':')] = '.';
    EXPECT_EQ(Observation(static_cast<int>(ReferenceCellNumber(dates[i][0])), header.dataType, header.firstYear,
                          header.firstPeriod, header.periodsPerYear)
                  .label,
              date);
  }
}

TEST_F(PredprepRun, RemovesOnlyPeriodsInWhichEveryVariableIsMissing) {
  // Rows 62 and 63 become missing in all columns, the only two that may be removed.
  x.bottomRows(2).setConstant(kDefaultMissingValueCode);
  // Column 3 is also missing in rows 59 to 61, where the other variables have values. Without
  // these rows the test could not tell "every variable missing" from "some variable missing"; with
  // them PeriodDown must stop at -2 although PRIME counts 5.
  x.col(3).tail(5).setConstant(kDefaultMissingValueCode);
  WriteDataSet();
  const auto run = Run(
      "PREDPREP", {"form PREDPREP", "equals List1 QNC {m = 2}", "equals List1 PRIME {m = 5}", "mouse-click PeriodDown",
                   "enabled PeriodDown 1", "mouse-click PeriodDown", "enabled PeriodDown 0", "equals Text1 -2",
                   "mouse-click PeriodUp", "mouse-click PeriodUp", "enabled Command1 0", "mouse-click PeriodDown",
                   "mouse-click PeriodDown", "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The 62 rows kept still include the three in which only PRIME is missing.
  ExpectDataSet(x.topRows(62), kDefaultMissingValueCode);
}

TEST_F(PredprepRun, ADataSetWithoutCodeGetsTheSuitesCodeOnlyWithPeriodsAndConsent) {
  // A code of 0 in the header marks a data set that has none.
  header.missingCode = 0;
  WriteDataSet();
  const std::vector<std::string> appendOne = {"form PREDPREP",
                                              "equals List1 QNC {m = 0}",
                                              "enabled PeriodDown 0",
                                              "press Space",
                                              "mouse-click Command1",
                                              "form MyMessageBoxFrm",
                                              "expect Label2 The data set has no missing value code yet."};
  // Both runs share the steps up to the question. Answer 7 declines: the form returns with
  // Command1 still enabled, and Command2 leaves without writing.
  auto declined = appendOne;
  declined.insert(declined.end(), {"answer 7", "form PREDPREP", "enabled Command1 1", "mouse-click Command2"});
  const auto no = Run("PREDPREP", declined);
  ASSERT_EQ(no.exitCode, 0) << no.err;
  ExpectUnchanged();

  // This run works on the files the declined one left, so it depends on the check just above that
  // they are unchanged. Answer 6 agrees, and one row of the code is added to the 64.
  auto agreed = appendOne;
  agreed.push_back("answer 6");
  const auto yes = Run("PREDPREP", agreed);
  ASSERT_EQ(yes.exitCode, 0) << yes.err;
  ExpectDataSet(Appended(x, 1, kDefaultMissingValueCode), kDefaultMissingValueCode);
}

TEST_F(PredprepRun, CountsStayWithin16Bits) {
  // One below the bound: the first period gives 32767, the largest 16-bit count, and is accepted;
  // the second would give 32768 and is refused, so Text1 stays at 1.
  x = Eigen::MatrixXd::Constant(32766, 1, 1.5);
  // One name, to match the single column x now has.
  names = {"Y"};
  WriteDataSet();
  const auto run = Run("PREDPREP", {"form PREDPREP", "press Space", "mouse-click PeriodUp", "form MyMessageBoxFrm",
                                    "expect Label2 The data set can hold at most 32767 observations", "answer 1",
                                    "form PREDPREP", "equals Text1 1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectUnchanged();
}

TEST_F(PredprepRun, ADataSetThatCannotBeWrittenStaysWhole) {
  WriteDataSet();
  // A directory under this name makes opening it as a file for writing fail, whatever the user's
  // permissions, and yields the system's "Is a directory" text that the message box must show.
  fs::create_directory(work + "/INPUT1.TMP");
  const auto run =
      Run("PREDPREP", {"form PREDPREP", "mouse-click PeriodUp", "mouse-click Command1", "form MyMessageBoxFrm",
                       "expect Label2 The new data set could not be written (Is a directory)", "answer 1",
                       "form PREDPREP", "enabled Command1 1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Leaving by Command2 after the failure leads back to the main program, just as a successful
  // save does.
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectUnchanged();
}

}  // namespace
}  // namespace tav::test
