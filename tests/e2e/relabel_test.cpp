// RELABEL run whole on Longley's data: names typed and confirmed by the
// enter key or the button, a name of another variable refused in any case,
// a name beyond the files' code page refused by its character,
// and the data set rewritten with only the names changed.
#include <string>

#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/longley_data_set.h"

namespace tav::test {
namespace {

class RelabelRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("RELABEL"), "RELABEL");
    scratch = MakeTempFolder("relabel-expected");
    ASSERT_TRUE(WriteDataSetFiles(dataFolder, longley));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    SuiteFolders::TearDown();
  }

  DataSetContents longley = LongleyDataSet();
  std::string scratch;
};

TEST_F(RelabelRun, NewNamesAreStoredAndTakenNamesRefused) {
  const auto run =
      Run("RELABEL", {"form IRenameVariable", "visible Text2 0", "mouse-dblclick List1 2", "equals Text1 gnp",
                      "enabled Command1 0",
                      // Its own name in capitals is no other variable's.
                      "keyboard Text2 GNP", "enabled Command1 1", "press Enter", "form IRenameVariable",
                      "equals List1 GNP", "mouse-dblclick List1 3", "keyboard Text2 Employ", "mouse-click Command1",
                      "equals Label3 This variable name already exists! Enter another name.", "enabled Command1 0",
                      "keyboard Text2 unemployed", "mouse-click Command1", "form IRenameVariable",
                      "equals List1 unemployed", "mouse-click Command3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  DataSetContents expected = longley;
  expected.names[2] = "GNP";
  expected.names[3] = "unemployed";
  EXPECT_TRUE(HoldsDataSet(dataFolder, expected, scratch));
}

// The files hold Windows-1252: a name with a character outside it is refused
// by name rather than stored with "?" in its place, and one within it is
// stored whole.
TEST_F(RelabelRun, NamesTheFilesCannotHoldAreRefusedAndOthersKeptWhole) {
  const auto run = Run(
      "RELABEL", {"form IRenameVariable", "mouse-dblclick List1 0", "keyboard Text2 z\u0142oty", "mouse-click Command1",
                  "equals Label3 The character \"\u0142\" cannot be kept in a variable name: the data "
                  "set's files hold only the characters of Windows-1252. Enter another name.",
                  "enabled Command1 0", "keyboard Text2 z\u00e9ro \u20ac", "mouse-click Command1",
                  "form IRenameVariable", "equals List1 z\u00e9ro \u20ac", "mouse-click Command3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  DataSetContents expected = longley;
  expected.names[0] = "z\u00e9ro \u20ac";
  EXPECT_TRUE(HoldsDataSet(dataFolder, expected, scratch));
}

TEST_F(RelabelRun, CancelLeavesTheDataSetAsItWas) {
  const std::string before = Data("INPUT1.RAN") + Data("INPUT2.RAN");
  const auto run =
      Run("RELABEL", {"form IRenameVariable", "mouse-dblclick List1 0", "keyboard Text2 jobs", "mouse-click Command3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Data("INPUT1.RAN") + Data("INPUT2.RAN"), before);
}

}  // namespace
}  // namespace tav::test
