// A change of the data set broken off half-way, on Longley's data: RECODE's
// merge of a new variable and the in-place edits of the editing programs,
// each killed at every rename in turn, each run on a full disk and each with
// a CSV copy that cannot be written. Whatever the break, the data folder
// holds one data set whole, the old one or the new one, never the names of
// one with the values of the other; on the full disk it is the old one, byte
// for byte, and the user is told; a change without its copy goes through,
// the old copy goes and the user is told why.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/session_file_names.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/longley_data_set.h"
#include "tests/support/rename_faults.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

struct Change {
  const char* program;
  std::vector<std::string> change;        // up to the click that writes the new data set
  std::vector<std::string> afterWritten;  // from there to the program's end
  std::vector<std::string> afterRefused;  // after the message of a failed write, to the end
};

// Longley's columns: employ prdefl gnp unemp armfrc pop year.
const std::vector<Change> kChanges = {
    {"RECODE",
     {"form IRECODE", "mouse-click Command3", "form SelVar1", "mouse-dblclick List2 2", "mouse-click Command1",
      "form IRECODEF", "equals List2 LN[gnp]", "mouse-click Command1"},
     {"form IRECODE", "equals List1 LN[gnp]", "mouse-click Command13"},
     {"form IRECODE", "mouse-click Command13"}},
    {"RELABEL",
     {"form IRenameVariable", "mouse-dblclick List1 2", "keyboard Text2 GNP", "press Enter"},
     {"form IRenameVariable", "equals List1 GNP", "mouse-click Command3"},
     {"form IRenameVariable", "mouse-click Command3"}},
    {"DROPCOL",
     {"form SelVar1", "mouse-dblclick List2 1", "mouse-click Command1", "form IDROPCOL", "mouse-click Command1"},
     {},
     {}},
    {"ARRANGE",
     {"form Reorder", "mouse-dblclick List1 3", "keyboard Text1 EMP", "mouse-click Check2", "mouse-click Command1",
      "form Reorder1", "mouse-click Command1"},
     {"form Reorder", "mouse-click Command3"},
     {"form Reorder", "mouse-click Command3"}},
    {"SETNOTES",
     {"form SETNOTESmentEdit", "keyboard Text2 Longley data 1947-1962", "mouse-click Command1"},
     {"form SETNOTESmentEdit", "equals Label1 Updated comments", "mouse-click Command2"},
     {"form SETNOTESmentEdit", "mouse-click Command2"}},
};

const std::vector<std::string> kDataSet = {"INPUT1.RAN", "INPUT2.RAN", "INPUT.CSV"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DataSetFaults : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    WriteResearchGlobals();
    for (const Change& c : kChanges) InstallProgram(MainFolderProgram(c.program), c.program);
  }
  // Longley's data set alone in the data folder, with its CSV copy.
  void WriteLongley() {
    for (const auto& e : fs::directory_iterator(dataFolder)) fs::remove_all(e.path());
    ASSERT_TRUE(WriteDataSetFiles(dataFolder, LongleyDataSet()));
    ASSERT_TRUE(ExportCSV(dataFolder + "/INPUT.CSV", dataFolder + "/INPUT1.RAN", dataFolder + "/INPUT2.RAN"));
  }
};

TEST_F(DataSetFaults, AKillAtAnyRenameLeavesOneDataSetWhole) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.program);
    WriteLongley();
    const FolderFiles old = DataFiles();
    const int kills = RunKilledAtEachRename(c.program, Then(c.change, c.afterWritten),
                                            [&](const FolderFiles& before, const FolderFiles& after) {
                                              ExpectOneSetWhole(DataFiles(), before, after, kDataSet);
                                            });
    // The three files' renames onto their places at least.
    EXPECT_GE(kills, 3);
    EXPECT_NE(DataFiles().at("INPUT2.RAN"), old.at("INPUT2.RAN")) << "the whole run changed nothing";
  }
}

TEST_F(DataSetFaults, OnAFullDiskTheOldDataSetStaysAndTheUserIsTold) {
  if (geteuid() != 0) GTEST_SKIP() << "mounts a small file system";
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.program);
    WriteLongley();
    const FolderFiles old = DataFiles();
    const std::string after = root + "/after-" + c.program;
    const auto run = RunOnFullDataFolder(
        c.program,
        Then(Then(c.change, {"form MyMessageBoxFrm", "expect Label2 No space left on device", "answer 1"}),
             c.afterRefused),
        after);
    if (run.exitCode == 90) GTEST_SKIP() << "no private mount: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& name : kDataSet) EXPECT_EQ(ReadWholeFile(after + "/" + name), old.at(name)) << name;
    EXPECT_FALSE(fs::exists(after + "/COMMIT.JNL"));
  }
}

// The first write into the new CSV copy fails: every program makes its
// change, removes the copy of the old data set and says so, with the cause.
TEST_F(DataSetFaults, ACopyThatCannotBeWrittenIsToldAndTheOldCopyRemoved) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.program);
    WriteLongley();
    const FolderFiles old = DataFiles();
    const auto run = Run(c.program,
                         Then(Then(c.change, {"form MyMessageBoxFrm",
                                              "equals Label2 The CSV copy of the data set, TAVOLIN.DAT/INPUT.CSV, "
                                              "could not be written",
                                              "expect Label2 (Input/output error) and has been removed", "answer 1"}),
                              c.afterWritten),
                         {work}, FailFirstWriteInto(kNewCsvFile));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(dataFolder + "/INPUT.CSV"));
    EXPECT_NE(ReadWholeFile(dataFolder + "/INPUT2.RAN"), old.at("INPUT2.RAN"));
  }
}

}  // namespace
}  // namespace tav::test
