// FREQSHIFT run whole on a real monthly data set (Italian prices
// and exchange rate, 1973:01 to 1989:10): the quarterly files it writes
// hold gretl's own compaction, are opened through the desktop, replace an
// earlier file only when the user says so, and a data set that is not
// monthly is refused.
#include <Eigen/Core>

#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "data/csv_reader.h"
#include "data/space_delimited_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {

constexpr double kR = -99999.99;

// The values of a reference table, the date column left out.
Eigen::MatrixXd ReferenceValues(const std::string& name) {
  const auto cells = ReferenceCells("editing", name);
  Eigen::MatrixXd x(static_cast<Eigen::Index>(cells.size()) - 1, static_cast<Eigen::Index>(cells[0].size()) - 1);
  for (std::size_t r = 1; r < cells.size(); ++r)
    for (std::size_t c = 1; c < cells[r].size(); ++c)
      x(static_cast<Eigen::Index>(r - 1), static_cast<Eigen::Index>(c - 1)) = ReferenceCellNumber(cells[r][c]);
  return x;
}

class FreqShiftRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("FREQSHIFT"), "FREQSHIFT");
    monthly = ReferenceValues("quarterly_conversion_input.csv");
  }
  void WriteDataSet(int16_t dataType, int16_t periodsPerYear) {
    DataSetHeader h;
    h.dataType = dataType;
    h.firstYear = 1973;
    h.firstPeriod = 1;
    h.periodsPerYear = periodsPerYear;
    h.n = static_cast<int16_t>(monthly.rows());
    h.k = 3;
    h.missingCode = kR;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, monthly));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"PC6IT", "PZUNEW", "EXRITL"}, "Hamilton"));
  }
  // Quarter labels and values as gretl's table has them: the chosen columns.
  static void ExpectQuarters(const Eigen::MatrixXd& read, const std::string& reference,
                             const std::vector<int>& columns) {
    const Eigen::MatrixXd expected = ReferenceValues(reference);
    ASSERT_EQ(read.rows(), expected.rows());
    ASSERT_EQ(read.cols(), static_cast<Eigen::Index>(columns.size()) + 1);
    for (Eigen::Index s = 0; s < read.rows(); ++s) {
      EXPECT_EQ(read(s, 0), 1973 + static_cast<double>(s / 4) + static_cast<double>(s % 4 + 1) / 10.0) << s;
      for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_CLOSE(read(s, static_cast<Eigen::Index>(i) + 1), expected(s, columns[i]), Rel(1e-14))
            << "quarter " << s << " column " << i;
    }
  }
  Eigen::MatrixXd monthly;
};

TEST_F(FreqShiftRun, TheCsvFileHoldsTheChosenRuleAndOpensInTheSpreadsheet) {
  WriteDataSet(3, 12);
  const std::string before = Data("INPUT1.RAN") + Data("INPUT2.RAN");
  // The rule is chosen by the keyboard: Down from the sum to the first month.
  const auto run = Run(
      "FREQSHIFT", {"form SelVar1", "mouse-dblclick List2 2", "mouse-dblclick List2 0", "mouse-click Command1",
                    "form FREQSHIFT_conversion", "expect Label3 (**) The CSV file involved is QUARTERLY.CSV, in folder",
                    "mouse-click Option2", "press Down", "mouse-click Command2", "enabled Command3 0",
                    "enabled Option1 0", "mouse-click Command6", "form SelVar1", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto starts = Starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], (ProgramStart{"xdg-open", {dataFolder + "/QUARTERLY.CSV"}}));
  EXPECT_EQ(starts[1], (ProgramStart{"TAVOLIN", {work}}));
  CsvData read;
  const CsvCheck check = ReadCsvFile(dataFolder + "/QUARTERLY.CSV", ',', kR, read);
  ASSERT_EQ(check.fault, CsvFault::None) << check.error;
  EXPECT_EQ(read.names, (std::vector<std::string>{"Quarter", "EXRITL", "PC6IT"}));
  // The October of 1989 makes a quarter of its own under the first month.
  ExpectQuarters(read.values(), "quarterly_conversion_first.csv", {2, 0});
  EXPECT_EQ(Data("INPUT1.RAN") + Data("INPUT2.RAN"), before);
}

TEST_F(FreqShiftRun, AnEarlierFileIsReplacedOnlyAfterAQuestion) {
  WriteDataSet(3, 12);
  WriteWholeFile(dataFolder + "/QUARTERLY.TXT", "kept\r\n");
  const std::vector<std::string> choose = {"form SelVar1",
                                           "mouse-dblclick List2 1",
                                           "mouse-click Command1",
                                           "form FREQSHIFT_conversion",
                                           "mouse-click Command3",
                                           "form MyMessageBoxFrm",
                                           "expect Label2 The file TAVOLIN.DAT/QUARTERLY.TXT exists already."};
  // No keeps the file, and the form as it was.
  std::vector<std::string> no = choose;
  no.insert(no.end(), {"answer 7", "form FREQSHIFT_conversion", "enabled Command3 1", "mouse-click Command6",
                       "form SelVar1", "mouse-click Command2"});
  auto run = Run("FREQSHIFT", no);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("QUARTERLY.TXT"), "kept\r\n");
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  std::filesystem::remove(log);
  // Yes writes it, with the mean; a desktop that cannot open it is said.
  std::vector<std::string> yes = choose;
  yes.insert(yes.end(),
             {"answer 6", "form MyMessageBoxFrm", "expect Label2 No program of this desktop could show the file",
              "expect Label2 " + dataFolder + "/QUARTERLY.TXT", "answer 1", "form FREQSHIFT_conversion",
              "enabled Command2 0", "mouse-click Command6", "form SelVar1", "mouse-click Command2"});
  run = Run("FREQSHIFT", yes, {work}, {{"TAVOLIN_SCRIPT_NO_DESKTOP", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  SpaceDelimitedData read;
  ASSERT_TRUE(ReadSpaceDelimitedFile(dataFolder + "/QUARTERLY.TXT", read));
  ASSERT_EQ(read.status, SpaceDelimitedData::Status::Read);
  EXPECT_EQ(read.names, (std::vector<std::string>{"Quarter", "PZUNEW"}));
  EXPECT_EQ(read.missingCode, kR);
  ExpectQuarters(read.values, "quarterly_conversion_avg.csv", {1});
}

TEST_F(FreqShiftRun, ADataSetThatIsNotMonthlyIsRefused) {
  for (const auto& [type, periods] : {std::pair<int16_t, int16_t>{2, 4}, {1, 1}}) {
    SCOPED_TRACE(type);
    WriteDataSet(type, periods);
    const auto run =
        Run("FREQSHIFT", {"form MyMessageBoxFrm",
                          "expect Label2 The current data set does not consist of monthly time series.", "answer 1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
    EXPECT_FALSE(Exists(dataFolder + "/QUARTERLY.TXT"));
    std::filesystem::remove(log);
  }
}

}  // namespace
}  // namespace tav::test
