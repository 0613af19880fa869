// The last step of the editing programs: whatever step of the pair commit
// fails, the programs read one whole data set, and the note of the change is
// in the output text exactly when that data set is the new one.
#include "data/edited_data_set.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/dataset_commit.h"
#include "tests/data/data_fixture.h"
#include "tests/support/read_into.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class EditedDataSet : public DataFolders {
 protected:
  void SetUp() override {
    DataFolders::SetUp();
    WriteDataSet(data, Annual(1990, 4, 2), "Two series");
    ASSERT_TRUE(ReadInto(ReadDataSetContents(data / "INPUT1.RAN", data / "INPUT2.RAN"), old));
    edited = old;
    edited.values.col(0).reverseInPlace();
  }
  void TearDown() override {
    SetFileFaultInjector({});
    DataFolders::TearDown();
  }
  Eigen::MatrixXd ValuesRead() const {
    Eigen::MatrixXd x;
    EXPECT_TRUE(ReadInto(ReadDataMatrix(data / "INPUT1.RAN"), x));
    return x;
  }
  std::string Output() const { return ReadWholeFile((data / "OUTPUT.TXT").string()); }

  DataSetContents old, edited;
};

TEST_F(EditedDataSet, ReplacesTheDataSetAndThenNotesIt) {
  ASSERT_TRUE(ReplaceCurrentDataSet(edited, {"", "Edited"}));
  EXPECT_EQ(ValuesRead(), edited.values);
  EXPECT_EQ(Output(), "\r\nEdited\r\n");
  EXPECT_FALSE(fs::exists(work / "INPUT1.TMP"));
}

TEST_F(EditedDataSet, AFailureAtAnyStepLeavesOneWholeDataSetNotedOnlyWhenNew) {
  const auto before = Snapshot(data);
  int unchanged = 0, pending = 0;
  for (const char* op : {"copy", "journal", "rename", "remove"}) {
    for (int nth = 1; nth <= 4; ++nth) {
      SCOPED_TRACE(std::string(op) + " " + std::to_string(nth));
      int calls = 0;
      SetFileFaultInjector([&](std::string_view o, const fs::path&) { return !(o == op && ++calls == nth); });
      const bool replaced = ReplaceCurrentDataSet(edited, {"", "Edited"});
      SetFileFaultInjector({});
      unchanged += replaced ? 0 : 1;
      pending += fs::exists(data / kCommitJournalFile) ? 1 : 0;
      if (replaced) {
        EXPECT_EQ(ValuesRead(), edited.values);
        EXPECT_EQ(Output(), "\r\nEdited\r\n");
      } else {
        EXPECT_EQ(Snapshot(data), before);
      }
      // Back to the old data set for the next case.
      ASSERT_TRUE(CompletePendingCommit(data));
      for (const fs::path& f : {data / "INPUT1.RAN", data / "INPUT2.RAN", data / "OUTPUT.TXT", data / "INPUT.CSV"})
        fs::remove(f);
      WriteDataSet(data, Annual(1990, 4, 2), "Two series");
      ASSERT_EQ(Snapshot(data), before);
      edited.readFrom = DataSetStampNow(data / "INPUT1.RAN", data / "INPUT2.RAN");  // the edit made on it
    }
  }
  // The table reaches both ways a failure ends: nothing replaced, and a
  // change left pending with its journal.
  EXPECT_GT(unchanged, 0);
  EXPECT_GT(pending, 0);
}

}  // namespace
}  // namespace tav::test
