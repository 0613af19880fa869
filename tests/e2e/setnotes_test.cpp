// SETNOTES run whole on Longley's data: the comment edited and stored with
// names, values and header as they were, then written to the output text,
// which never gets a comment the data set does not hold.
#include <string>

#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/longley_data_set.h"

namespace tav::test {
namespace {

class SetNotesRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("SETNOTES"), "SETNOTES");
    scratch = MakeTempFolder("setnotes-expected");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    SuiteFolders::TearDown();
  }

  DataSetContents longley = LongleyDataSet();
  std::string scratch;
};

TEST_F(SetNotesRun, TheEditedCommentIsStoredAndThenWrittenToTheOutputText) {
  ASSERT_TRUE(WriteDataSetFiles(dataFolder, longley));
  const std::string comment = "Longley data 1947-1962 from NIST";
  const auto run =
      Run("SETNOTES", {"form SETNOTESmentEdit", "equals Label0 Edit data comments",
                       "expect Text1 Data type: Annual time series", "equals Text2 " + longley.comment,
                       "enabled Command1 0", "enabled Command3 1", "keyboard Text2   " + comment, "enabled Command1 1",
                       // Not stored yet: it cannot go to the output text.
                       "enabled Command3 0", "mouse-click Command1", "equals Label1 Updated comments",
                       "equals Command2 Done", "visible Text2 0", "expect Text1 " + comment, "mouse-click Command3",
                       "enabled Command3 0", "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  DataSetContents expected = longley;
  expected.comment = comment;
  EXPECT_TRUE(HoldsDataSet(dataFolder, expected, scratch));
  const std::string output = Data("OUTPUT.TXT");
  ASSERT_GE(output.size(), comment.size() + 2);
  EXPECT_EQ(output.substr(output.size() - comment.size() - 2), comment + "\r\n");
}

TEST_F(SetNotesRun, WithoutADataSetItEndsAtOnce) {
  const auto run = Run("SETNOTES", {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_FALSE(Exists(dataFolder + "/INPUT2.RAN"));
}

}  // namespace
}  // namespace tav::test
