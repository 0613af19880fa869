// REORDER driven through its forms on a real data set (gretl's data4-1, 14
// houses): a sort by one variable checked against gretl's order, a block
// moved to the end, Cancel before "Overwrite input file", a time series
// refused, and a data set that cannot be written left whole.
#include <Eigen/Dense>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "num/editing/observation_order.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/read_into.h"
#include "tests/support/reference_tables.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

// Each test starts from a freshly written data set held in two forms: the numbers in houses, from
// which a reordered matrix is worked out, and the raw bytes of both files, against which a run
// that must write nothing is compared.
class ReorderRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("REORDER"), "REORDER");
    const auto cells = ReferenceCells("editing", "observation_sort_input.csv");
    // One row of names and 14 of observations. The check has to stop the set-up here, since
    // cells[0] and cells[t + 1] below are read without a bounds check.
    ASSERT_EQ(cells.size(), 15U);
    names = cells[0];
    houses.resize(14, static_cast<Eigen::Index>(names.size()));
    // Row 0 of the table holds the names, so observation t stands on row t + 1: the last one, t =
    // 13, is read from cells[14].
    for (Eigen::Index t = 0; t < houses.rows(); ++t)
      for (Eigen::Index j = 0; j < houses.cols(); ++j) houses(t, j) = ReferenceCellNumber(cells[t + 1][j]);
    // The files must be written before their bytes are read back below, because those bytes are
    // the baseline of ExpectUnchanged.
    ASSERT_TRUE(WriteCrossSection(houses, names, "Houses"));
    values = Data("INPUT1.RAN");
    namesBytes = Data("INPUT2.RAN");
  }
  // gretl's order of the observations sorted by variable by (from 0).
  static std::vector<int> GretlOrder(const std::string& by) {
    std::vector<int> order;
    // The table holds the orders for several keys, told apart by their first cell. Rows are taken
    // in the order they stand, and the second cell counts observations from 1, so a 3 there
    // becomes row index 2 of houses.
    for (const auto& row : ReferenceCells("editing", "observation_sort.csv"))
      if (row[0] == by) order.push_back(static_cast<int>(ReferenceCellNumber(row[1])) - 1);
    return order;
  }
  // The data set is as the test wrote it, byte for byte, and nothing was noted.
  void ExpectUnchanged() const {
    // A test that rewrites INPUT1.RAN after SetUp has to read values again before calling this, or
    // the comparison is made with the set-up's file.
    EXPECT_EQ(Data("INPUT1.RAN"), values);
    EXPECT_EQ(Data("INPUT2.RAN"), namesBytes);
    EXPECT_FALSE(Exists(dataFolder + "/OUTPUT.TXT"));
  }
  // An ASSERT that fails in here returns from this helper only; the calling test goes on with its
  // remaining checks.
  void ExpectValues(const Eigen::MatrixXd& expected) const {
    Eigen::MatrixXd x;
    ASSERT_TRUE(ReadInto(ReadDataMatrix(dataFolder + "/INPUT1.RAN"), x));
    // Equality is exact, with no tolerance: a reorder moves whole rows and does no arithmetic, so
    // each number must come back as it was.
    EXPECT_EQ(x, expected);
    DataSetHeader h;
    ASSERT_TRUE(ReadInto(ReadDataSetHeader(dataFolder + "/INPUT1.RAN"), h));
    EXPECT_EQ(h.n, 14);
    EXPECT_EQ(h.missingCode, -99999.99);
    EXPECT_EQ(Data("INPUT2.RAN"), namesBytes) << "names and comment stay";
  }

  std::vector<std::string> names;
  Eigen::MatrixXd houses;
  std::string values, namesBytes;
};

// This script stops at the point where the sort is done but nothing is written: Command1 has
// turned into the overwrite button. Tests append their own ending to it. The click on row 0 and
// two presses of Down walk to row 2, the row then double-clicked.
const std::vector<std::string> kChooseBedrooms = {"form Reorder",
                                                  "equals List1 bedrms",
                                                  "mouse-click Command1",
                                                  "form Reorder1",
                                                  "enabled Command1 0",
                                                  "visible Label2 0",
                                                  "mouse-click List1 0",
                                                  "press Down",
                                                  "press Down",
                                                  "mouse-dblclick List1 2",
                                                  "equals Label2 Chosen variable: bedrms",
                                                  "enabled List1 0",
                                                  "expect Label3 The missing value code (=-99999.99) will be treated",
                                                  "mouse-click Command1",
                                                  "expect Label0 Sorting done",
                                                  "equals Command1 Overwrite input file"};

// The first script is taken by value, so appending to it leaves the shared kChooseBedrooms as it
// is for the next test.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Two runs, each with its own check of the program it starts: the menu must start REORDER, and
// REORDER must start TAVOLIN again when it is left with Done.
TEST_F(ReorderRun, SortsByOneVariableAsGretlDoesAndNotesItOnlyOnceWritten) {
  // Started from the main program's menu: Menu > Input > the item of row 8.
  InstallProgram(MainFolderProgram("TAVOLIN"), "TAVOLIN");
  WriteWholeFile(mainFolder + "/TLXCURRENT.TXT", "2024,5,1,0,\"TAVOLIN\"\r\n");
  const auto menu = Run("TAVOLIN", {"form TavolinFront", "mouse-click Label1(3)", "mouse-move Label2(2)",
                                    "expect Label3(8) Reorder cross-section observations", "mouse-click Label3(8)"});
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  ASSERT_EQ(Starts(), Started("REORDER", {work}));
  const auto run =
      Run("REORDER", Then(kChooseBedrooms, {"shot /tmp/reorder_sorted.png", "mouse-click Command1",
                                            "equals Command2 Done", "enabled Command1 0", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // Whole rows are compared, so houses with the same number of bedrooms must also follow one
  // another as in gretl's order.
  ExpectValues(RowsInOrder(houses, GretlOrder("bedrms")));
  // The whole file is compared, so a second note or one left from an earlier step would fail here.
  EXPECT_EQ(Data("OUTPUT.TXT"),
            "\r\nThe observations have been sorted in increasing order of variable: \r\nbedrms\r\n"
            "N.B.: The missing values (=-99999.99) have been treated as regular observations.\r\n");
}

// Command2 is clicked while Command1 still offers the overwrite, so the sorted order must not have
// reached the files by then.
TEST_F(ReorderRun, CancelAfterSortingLeavesTheDataSetAsItWas) {
  const auto run = Run("REORDER", Then(kChooseBedrooms, {"mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectUnchanged();
}

// The new data set cannot be staged in the work folder: the user is told,
// nothing is noted, and the data set stays whole until Cancel.
TEST_F(ReorderRun, ADataSetThatCannotBeWrittenStaysWhole) {
  // A folder that already bears this name makes opening it as a file for writing fail, which gives
  // the "Is a directory" text expected below. Unlike a read-only permission, this also holds for a
  // privileged user.
  fs::create_directory(work + "/INPUT1.TMP");
  // Once the box is answered the form must be back as before the attempt: Command1 enabled and
  // Command2 still reading Cancel, where a successful write turns it to Done and disables
  // Command1.
  const auto run = Run(
      "REORDER",
      Then(kChooseBedrooms, {"mouse-click Command1", "form MyMessageBoxFrm",
                             "expect Label2 The new data set could not be written (Is a directory)", "answer 1",
                             "form Reorder1", "enabled Command1 1", "equals Command2 Cancel", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectUnchanged();
}

// The block starts as the whole set, 1 to 14, which leaves nothing to move, so Command1 is
// disabled. Two steps on each end give 3 to 12. The step grows from 1 to 10 and then to 14, the
// number of observations, not to 100. The script ends at the overwrite click: no Done is needed
// here, unlike after a sort.
TEST_F(ReorderRun, MovesABlockToTheEnd) {
  // Observations 3 to 12, with the step at 1 and then 10.
  const auto run = Run("REORDER", {"form Reorder",
                                   "mouse-click Command2",
                                   "form Reorder2",
                                   "equals n 14",
                                   "equals t2 14",
                                   "enabled Command1 0",
                                   "enabled FirstDown 0",
                                   "enabled LastUp 0",
                                   "mouse-click FirstUp",
                                   "mouse-click FirstUp",
                                   "equals t1 3",
                                   "mouse-click LastDown",
                                   "mouse-click LastDown",
                                   "equals t2 12",
                                   "mouse-click Stepx10",
                                   "equals StepSize 10",
                                   "mouse-click Stepx10",
                                   "equals StepSize 14",
                                   "mouse-click StepOver10",
                                   "equals StepSize 1",
                                   "enabled Command1 1",
                                   "shot /tmp/reorder_block.png",
                                   "mouse-click Command1",
                                   "expect Label0 Moving data: Done",
                                   "visible Stepx10 0",
                                   "equals Command1 Overwrite input file",
                                   "mouse-click Command1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // Indexes count from 0, so observations 3 to 12 are rows 2 to 11. The rows outside the block
  // come first in their old order, then the block: observations 1, 2, 13, 14, 3, 4 and so on to
  // 12.
  std::vector<int> order = {0, 1, 12, 13};
  for (int t = 2; t < 12; ++t) order.push_back(t);
  ExpectValues(RowsInOrder(houses, order));
  EXPECT_EQ(Data("OUTPUT.TXT"),
            "\r\nThe block of observation from j = 3 to 12 has been moved\r\nto the end of the input file\r\n");
}

// After the move the focus has gone on to Cancel: the keyboard ends the
// program there, before anything is written.
TEST_F(ReorderRun, CancelByKeyAfterMovingLeavesTheDataSetAsItWas) {
  // One click on LastDown shortens the block to 1 to 13, enough for a move. Space presses
  // whichever button has the focus: had it stayed on Command1, the files would be overwritten and
  // the check at the end would fail.
  const auto run = Run("REORDER", {"form Reorder", "mouse-click Command2", "form Reorder2", "mouse-click LastDown",
                                   "mouse-click Command1", "equals Command1 Overwrite input file", "press Space"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectUnchanged();
}

TEST_F(ReorderRun, RefusesATimeSeries) {
  // The same 14 observations are written again under a header that makes them yearly data from
  // 1990, so the refusal can only come from the header.
  DataSetHeader h;
  h.dataType = 1;
  h.firstYear = 1990;
  h.periodsPerYear = 1;
  h.n = 14;
  h.k = static_cast<int16_t>(houses.cols());
  h.missingCode = -99999.99;
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, houses));
  // The baseline is read again because the header has changed; INPUT2.RAN was not touched, so
  // namesBytes still holds.
  values = Data("INPUT1.RAN");
  const auto run = Run("REORDER", {"form MyMessageBoxFrm",
                                   "expect Label2 This program applies to cross-section data only.", "answer 1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectUnchanged();
}

// A data set that cannot be read leaves no command to click behind its box:
// a move or a sort would have no observations to work on.
TEST_F(ReorderRun, AnUnreadableDataSetLeavesNoCommandBehindItsBox) {
  // Only the first 10 bytes are kept, too few for the data set to be read.
  WriteWholeFile(dataFolder + "/INPUT1.RAN", values.substr(0, 10));
  values = Data("INPUT1.RAN");
  // The box is answered last, so both buttons are checked while it is still open over the form.
  const auto run = Run("REORDER", {"form MyMessageBoxFrm", "expect Label2 INPUT1.RAN", "form Reorder",
                                   "enabled Command1 0", "enabled Command2 0", "answer 1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  ExpectUnchanged();
}

}  // namespace
}  // namespace tav::test
