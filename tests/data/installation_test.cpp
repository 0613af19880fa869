// Installing a staged data set, the journal that makes the two files change
// together, the folder history and the clean-up after an installation.
#include "data/installation.h"

#include <gtest/gtest.h>

#include "common/dataset_commit.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "tests/data/data_fixture.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

class Installation : public DataFolders {
 protected:
  void TearDown() override {
    SetFileFaultInjector({});
    DataFolders::TearDown();
  }
};

TEST_F(Installation, IntoANewStartUpFolder) {
  WriteDataSet(work, Annual(1990, 5, 2), "new");
  const fs::path fresh = root / "fresh";
  fs::create_directory(fresh);
  fs::current_path(fresh);
  const InstallOutcome out = InstallStagedDataSet();
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(ReadWholeFile((fresh / "TAVOLIN.DAT/INPUT1.RAN").string()), ReadWholeFile((work / "INPUT1.RAN").string()));
  EXPECT_EQ(ReadWholeFile((fresh / "TAVOLIN.DAT/INPUT2.RAN").string()), ReadWholeFile((work / "INPUT2.RAN").string()));
  EXPECT_EQ(ReadWholeFile((fresh / "TAVOLIN.DAT/INPUT.CSV").string()).substr(0, 11), "\"x1\",\"x2\"\r\n");
  EXPECT_EQ(CurrentDataSetExists(), 1);
}

TEST_F(Installation, CorruptStagedDataSetReplacesNothing) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(1990, 5, 2), "new");
  const std::string bytes = ReadWholeFile((work / "INPUT1.RAN").string());
  WriteWholeFile((work / "INPUT1.RAN").string(), bytes.substr(0, bytes.size() - 5));
  const auto installed = Snapshot(data);
  EXPECT_FALSE(InstallStagedDataSet().ok);
  EXPECT_EQ(Snapshot(data), installed);
}

TEST_F(Installation, ReadOnlyDataFolderKeepsThePreviousDataSet) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new");
  const auto installed = Snapshot(data), staged = Snapshot(work);
  fs::permissions(data, fs::perms(0555));
  const int code = RunUnprivileged([] { return InstallStagedDataSet().ok; });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Snapshot(data), installed);
  EXPECT_EQ(Snapshot(work), staged);
}

TEST_F(Installation, InterruptedCommitIsCompletedByTheNextReader) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new");
  // The program dies right after the first rename.
  int renames = 0;
  SetFileFaultInjector(
      [&](std::string_view op, const fs::path&) { return !(op == "rename" && ++renames == 2) && op != "remove"; });
  ASSERT_TRUE(InstallStagedDataSet().ok);
  SetFileFaultInjector({});
  EXPECT_TRUE(fs::exists(data / "COMMIT.JNL"));
  ASSERT_TRUE(CompletePendingDataSetCommit());
  EXPECT_FALSE(fs::exists(data / "COMMIT.JNL"));
  EXPECT_EQ(ReadWholeFile((data / "INPUT1.RAN").string()), ReadWholeFile((work / "INPUT1.RAN").string()));
  EXPECT_EQ(ReadWholeFile((data / "INPUT2.RAN").string()), ReadWholeFile((work / "INPUT2.RAN").string()));
}

TEST_F(Installation, FailedCopiesLeaveNoTraceAndNoJournal) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new");
  const auto installed = Snapshot(data);
  for (int failAt = 1; failAt <= 3; ++failAt) {
    int calls = 0;
    SetFileFaultInjector(
        [&](std::string_view op, const fs::path&) { return !(op == "copy" || op == "journal") || ++calls != failAt; });
    EXPECT_FALSE(InstallStagedDataSet().ok) << failAt;
    EXPECT_EQ(Snapshot(data), installed) << failAt;
  }
}

// --- Folder history and clean-up -------------------------------------------

class History : public DataFolders {
 protected:
  fs::path Folder(const std::string& name, bool withData = true) {
    const fs::path p = root / name;
    fs::create_directories(withData ? p / "TAVOLIN.DAT" : p);
    return p;
  }
  void WriteHistory(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\"" + l + "\"\r\n";
    WriteWholeFile((work / "HISTORY.TXT").string(), s);
  }
  std::string History_() const { return ReadWholeFile((work / "HISTORY.TXT").string()); }
};

TEST_F(History, MissingHistoryStartsWithTheCurrentFolderOnly) {
  WriteStartDirFile(start.string());
  UpdateFolderHistory();
  EXPECT_EQ(History_(), "\"" + start.string() + "\"\r\n");
}

TEST_F(History, CurrentFolderFirstThenUpToNineEarlierOnesWithTheirDataFolder) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 15; ++i) lines.push_back(Folder("f" + std::to_string(i)).string() + (i == 1 ? "/" : ""));
  lines.insert(lines.begin() + 2, Folder("nodata", false).string());  // exists, no TAVOLIN.DAT: dropped
  lines.insert(lines.begin() + 3, start.string());                    // the current folder again: dropped
  lines.insert(lines.begin() + 4, (root / "gone").string());          // cannot be checked: stays
  WriteHistory(lines);
  UpdateFolderHistory();
  const auto h = ReadFolderHistory();
  const std::vector<std::string> expected{start.string(),           (root / "f1").string(), (root / "f2").string(),
                                          (root / "gone").string(), (root / "f3").string(), (root / "f4").string(),
                                          (root / "f5").string(),   (root / "f6").string(), (root / "f7").string(),
                                          (root / "f8").string()};
  EXPECT_EQ(h, expected);
}

TEST_F(History, DeleteStagedFilesRemovesTheStagedDataSetOnly) {
  WriteDataSet(work, Annual(1990, 3, 1));
  WriteWholeFile((work / "INPUT.CSV").string(), "x\r\n");
  WriteWholeFile((work / "TOOL.EXE").string(), "program");
  WriteWholeFile((work / "STARTDIR").string(), "\"/x\"\r\n");
  DeleteStagedFiles();
  EXPECT_EQ(Snapshot(work), (std::map<std::string, std::string>{{"STARTDIR", "\"/x\"\r\n"}, {"TOOL.EXE", "program"}}));
}

}  // namespace
}  // namespace tav::test
