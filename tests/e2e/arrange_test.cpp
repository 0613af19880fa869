// ARRANGE run whole on Longley's data: the variables whose names hold the
// text come first in order of their names, the others follow as they were,
// and names and values are rewritten together; a text no name holds, or a
// Cancel, writes nothing.
#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

#include "files/session_file_names.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/longley_data_set.h"
#include "tests/support/rename_faults.h"

namespace tav::test {
namespace {

class ArrangeRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("ARRANGE"), "ARRANGE");
    scratch = MakeTempFolder("arrange-expected");
    ASSERT_TRUE(WriteDataSetFiles(dataFolder, longley));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    SuiteFolders::TearDown();
  }
  // Longley's data set with its columns in this order (0-based).
  DataSetContents InOrder(const std::vector<int>& columns) const {
    DataSetContents set = longley;
    set.values = longley.values(Eigen::all, columns);
    set.names.clear();
    for (const int j : columns) set.names.push_back(longley.names[static_cast<std::size_t>(j)]);
    return set;
  }

  DataSetContents longley = LongleyDataSet();
  std::string scratch;
};

// With a disk that fails the first write of the CSV copy, the data set is
// rearranged all the same and the user is told that the copy is missing, and why.
TEST_F(ArrangeRun, TheNamesHoldingTheTextComeFirstWithTheirValues) {
  const auto run = Run("ARRANGE",
                       {"form Reorder",
                        "visible Frame1 0",
                        "enabled Command1 0",
                        "mouse-dblclick List1 3",
                        "visible Frame1 1",
                        "equals Text1 unemp",
                        "equals Frame1 Selected variable name",
                        "keyboard Text1 EMP",
                        "equals Frame1 Selected part of the variable name",
                        "mouse-click Check2",
                        "mouse-click Command1",
                        "form Reorder1",
                        "enabled Command1 1",
                        "mouse-click Command1",
                        "form MyMessageBoxFrm",
                        "equals Label2 The CSV copy of the data set, TAVOLIN.DAT/INPUT.CSV, could not be written",
                        "equals Label2 (Input/output error).",
                        "answer 1",
                        "form Reorder",
                        "mouse-click Command3"},
                       {work}, FailFirstWriteInto(kNewCsvFile));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // employ and unemp hold "emp"; the rest keep their order.
  EXPECT_TRUE(HoldsDataSet(dataFolder, InOrder({0, 3, 1, 2, 4, 5, 6}), scratch));
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "/INPUT.CSV"));
}

TEST_F(ArrangeRun, AReverseSortOfAllAfterARefusedTextAndACancelledOne) {
  const auto run = Run(
      "ARRANGE", {"form Reorder", "mouse-dblclick List1 0", "keyboard Text1 GDP", "mouse-click Command1",
                  "equals WarningLabel \"GDP\" NOT FOUND!", "visible Command1 0", "mouse-click Command3",
                  "form Reorder", "visible WarningLabel 0", "mouse-dblclick List1 2", "mouse-click Command1",
                  "form Reorder1", "mouse-click Command2", "form Reorder", "mouse-dblclick List1 1", "keyboard Text1",
                  "mouse-click Check1", "mouse-click Command1", "form Reorder1", "mouse-click Command1", "form Reorder",
                  // Sorted once, the same sort finds nothing to do.
                  "mouse-dblclick List1 0", "keyboard Text1", "mouse-click Check1", "mouse-click Command1",
                  "expect WarningLabel Variables were already sorted according to", "mouse-click Command3",
                  "form Reorder", "mouse-click Command3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Every name holds the empty text: all in descending order of their names.
  EXPECT_TRUE(HoldsDataSet(dataFolder, InOrder({6, 3, 1, 5, 2, 0, 4}), scratch));
}

}  // namespace
}  // namespace tav::test
