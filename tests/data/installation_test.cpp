// Installing a staged data set, the journal that makes the two files change
// together, the folder history and the clean-up after an installation.
#include "data/installation.h"
#include "tests/support/read_into.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "files/folder_write_hold.h"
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
  // Refused, with the cause named.
  const int code = RunUnprivileged([] {
    const InstallOutcome out = InstallStagedDataSet();
    return !out.ok && out.message.find("(Permission denied)") != std::string::npos;
  });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Snapshot(data), installed);
  EXPECT_EQ(Snapshot(work), staged);
}

// The second rename fails after the first has been made: the installation
// says so and keeps the staged data set, the readers see the new data set
// whole (the new file the journal names in place of the old one), and the
// next program that may complete the commit does.
TEST_F(Installation, RenameFailingAfterTheFirstIsReportedAndReadersSeeTheNewSetWhole) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new", 500);
  const auto staged = Snapshot(work);
  int renames = 0;
  SetFileFaultInjector([&](std::string_view op, const fs::path&) { return !(op == "rename" && ++renames == 2); });
  const InstallOutcome out = InstallStagedDataSet();
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find("could only partly be moved into place"), std::string::npos) << out.message;
  EXPECT_NE(out.message.find("Cannot replace " + (fs::path("TAVOLIN.DAT") / "INPUT2.RAN").string()), std::string::npos)
      << out.message;
  EXPECT_NE(out.message.find("kept in " + work.string()), std::string::npos) << out.message;
  EXPECT_EQ(Snapshot(work), staged);
  EXPECT_TRUE(fs::exists(data / "COMMIT.JNL"));

  // A commit that cannot be completed: the readers take the new file.
  SetFileFaultInjector([](std::string_view op, const fs::path&) { return op != "rename"; });
  EXPECT_FALSE(CompletePendingDataSetCommit());
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(CurrentValuesFile()), h));
  EXPECT_EQ(h, Annual(2000, 7, 3));
  std::vector<std::string> names;
  ASSERT_TRUE(ReadInto(ReadVariableNames(CurrentNamesFile(), h.k), names));
  EXPECT_EQ(names, (std::vector<std::string>{"x1", "x2", "x3"}));
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadComment(CurrentNamesFile()), comment));
  EXPECT_EQ(comment, "new");
  int16_t obs = 1, var = 3;
  EXPECT_EQ(GetDataMatrixEntry(CurrentValuesFile(), obs, var).value(), 700);
  EXPECT_EQ(GetVariableNameEntry(CurrentNamesFile(), 3).value(), "x3");
  // Nor is another data set installed over it.
  const InstallOutcome again = InstallStagedDataSet();
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.message.find("An earlier replacement in TAVOLIN.DAT could not be completed"), std::string::npos)
      << again.message;

  SetFileFaultInjector({});
  ASSERT_TRUE(CompletePendingDataSetCommit());
  EXPECT_FALSE(fs::exists(data / "COMMIT.JNL"));
  EXPECT_EQ(ReadWholeFile((data / "INPUT1.RAN").string()), ReadWholeFile((work / "INPUT1.RAN").string()));
  EXPECT_EQ(ReadWholeFile((data / "INPUT2.RAN").string()), ReadWholeFile((work / "INPUT2.RAN").string()));
}

// The first rename fails: nothing has been replaced yet, so the commit is
// undone whole and the data folder is as it was.
TEST_F(Installation, FirstRenameFailingLeavesTheDataFolderAsItWas) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new");
  const auto installed = Snapshot(data), staged = Snapshot(work);
  SetFileFaultInjector([](std::string_view op, const fs::path&) { return op != "rename"; });
  const InstallOutcome out = InstallStagedDataSet();
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find("(Cannot replace "), std::string::npos) << out.message;
  EXPECT_NE(out.message.find("The data in that folder are unchanged"), std::string::npos) << out.message;
  EXPECT_EQ(Snapshot(data), installed);
  EXPECT_EQ(Snapshot(work), staged);
}

// A shared data folder (anyone may add files, only the owner may replace
// one) where a file of the data set belongs to another user: the rename of
// that file would fail after the commit point. The installation refuses
// before it, says why, and keeps both data sets whole.
TEST_F(Installation, FileOfAnotherUserInASharedDataFolderIsReportedNotHalfReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  struct Case {
    const char* what;
    bool valuesForeign, namesForeign;
  };
  const Case cases[] = {
      {"values file foreign", true, false}, {"names file foreign", false, true}, {"both files foreign", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDataSet(data, Annual(1990, 5, 2), "old");
    WriteDataSet(work, Annual(2000, 7, 3), "new");
    fs::permissions(data, fs::perms(01777));
    fs::permissions(work, fs::perms(0777));
    // Foreign files belong to root; the installing user is nobody.
    ASSERT_EQ(chown((data / "INPUT1.RAN").c_str(), c.valuesForeign ? 0 : 65534, 0), 0);
    ASSERT_EQ(chown((data / "INPUT2.RAN").c_str(), c.namesForeign ? 0 : 65534, 0), 0);
    const auto installed = Snapshot(data), staged = Snapshot(work);
    const int code = RunUnprivileged([] {
      const InstallOutcome out = InstallStagedDataSet();
      return !out.ok && out.message.find("Operation not permitted") != std::string::npos &&
             out.message.find("The data in that folder are unchanged") != std::string::npos;
    });
    if (code == 77) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 1) << "the failure is reported with its cause";
    EXPECT_EQ(Snapshot(data), installed);
    EXPECT_EQ(Snapshot(work), staged);
  }
}

// A journal left in a data folder the user may not write: the readers
// cannot complete it and read the new file it names, never the new values
// under the old names.
TEST_F(Installation, ReadersOfAReadOnlyDataFolderFollowItsJournal) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new");
  // What a commit that died after its first rename leaves.
  fs::copy_file(work / "INPUT1.RAN", data / "INPUT1.RAN", fs::copy_options::overwrite_existing);
  fs::copy_file(work / "INPUT2.RAN", data / "INPUT2.RAN.NEW");
  WriteWholeFile((data / "COMMIT.JNL").string(), "INPUT1.RAN\r\nINPUT2.RAN\r\n");
  fs::permissions(data, fs::perms(0555));
  const int code = RunUnprivileged([] {
    if (CompletePendingDataSetCommit()) return false;  // it could not have been completed
    DataSetHeader h;
    std::vector<std::string> names;
    std::string comment;
    return ReadInto(ReadDataSetHeader(CurrentValuesFile()), h) &&
           ReadInto(ReadVariableNames(CurrentNamesFile(), h.k), names) && names.size() == 3 &&
           ReadInto(ReadComment(CurrentNamesFile()), comment) && comment == "new";
  });
  if (code == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(code, 1);
}

// A data folder spelled in another case is the data folder all the same:
// its journal is completed at the start, its files read.
TEST_F(Installation, DataFolderInAnotherCaseIsRolledForwardAndRead) {
  const fs::path lower = start / "tavolin.dat";
  fs::rename(data, lower);
  WriteDataSet(lower, Annual(1990, 5, 2), "old");
  WriteDataSet(work, Annual(2000, 7, 3), "new");
  fs::copy_file(work / "INPUT1.RAN", lower / "INPUT1.RAN.NEW");
  fs::copy_file(work / "INPUT2.RAN", lower / "INPUT2.RAN.NEW");
  WriteWholeFile((lower / "COMMIT.JNL").string(), "INPUT1.RAN\r\nINPUT2.RAN\r\n");
  ASSERT_TRUE(CompletePendingDataSetCommit());
  EXPECT_FALSE(fs::exists(lower / "COMMIT.JNL"));
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(CurrentValuesFile()), h));
  EXPECT_EQ(h, Annual(2000, 7, 3));
  EXPECT_FALSE(fs::exists(start / "TAVOLIN.DAT"));
}

// What an installation that died before its journal left (NEW files, hidden
// new files of a write) is taken away at the next start; files of a program
// that may still be writing them, and the user's own, stay.
TEST_F(Installation, LeftoversOfAnInterruptedInstallationAreRemovedAtTheStart) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::vector<std::string> leftovers = {
      "INPUT1.RAN.NEW",           "INPUT2.RAN.NEW", "INPUT.CSV.NEW", ".INPUT1.RAN.NEW.0123abcd.tmp",
      ".INPUT2.RAN.89ABCDEF.tmp", "ROUTE.TMP.SET",  "WALDT.TMP.NEW", "U.TMP.OLD"};
  const std::vector<std::string> kept = {"NOTES.NEW",  ".hidden.tmp", ".notes.0123abcd.txt",
                                         "OUTPUT.TXT", "NOTES.OLD",   "SET"};
  for (const auto& f : leftovers) WriteWholeFile((data / f).string(), "left");
  for (const auto& f : kept) WriteWholeFile((data / f).string(), "mine");
  for (const auto& f : leftovers) fs::last_write_time(data / f, old);
  for (const auto& f : kept) fs::last_write_time(data / f, old);
  const std::string young = ".INPUT2.RAN.NEW.fedcba98.tmp";
  WriteWholeFile((data / young).string(), "being written");
  {
    // A program that writes into the folder now: its young files are its own.
    const FolderWriteHold writing(data);
    ASSERT_TRUE(CompletePendingDataSetCommit());
    for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(data / f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(data / f)) << f;
    EXPECT_TRUE(fs::exists(data / young)) << "a young one may still be written";
    EXPECT_TRUE(fs::exists(data / "INPUT1.RAN"));
  }
  // With nobody writing, the leftovers of a commit killed before its journal
  // go at once: NEW files of the pair and its CSV copy, the journal's hidden
  // new file, a set's scratch file.
  const std::vector<std::string> justLeft = {"INPUT1.RAN.NEW", "INPUT2.RAN.NEW", "INPUT.CSV.NEW",
                                             ".COMMIT.JNL.0123abcd.tmp", "ROUTE.TMP.SET"};
  for (const auto& f : justLeft) WriteWholeFile((data / f).string(), "left");
  ASSERT_TRUE(CompletePendingDataSetCommit());
  for (const auto& f : justLeft) EXPECT_FALSE(fs::exists(data / f)) << f;
  EXPECT_FALSE(fs::exists(data / young));
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(data / f)) << f;
}

// The CSV copy changes with the pair: a new data set whose copy cannot be
// made takes the old copy away rather than leave it beside the new pair.
TEST_F(Installation, CsvCopyNeverShowsAnotherDataSet) {
  WriteDataSet(data, Annual(1990, 5, 2), "old");
  WriteWholeFile((data / "INPUT.CSV").string(), "\"old\"\r\n");
  // A staged values file damaged after it was written: a value is no number.
  WriteDataSet(work, Annual(2000, 3, 1), "new");
  std::string damaged = ReadWholeFile((work / "INPUT1.RAN").string());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(damaged.data() + 4 * kValueRecordBytes + 4, &nan, sizeof nan);
  WriteWholeFile((work / "INPUT1.RAN").string(), damaged);
  InstallOutcome out = InstallStagedDataSet();
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_NE(out.message.find("could not be written (a value is not a number)."), std::string::npos) << out.message;
  EXPECT_FALSE(fs::exists(data / "INPUT.CSV"));

  // With a copy that can be made, the copy is the new data set's.
  WriteDataSet(work, Annual(2000, 3, 2), "new");
  out = InstallStagedDataSet();
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(out.message, "");
  EXPECT_EQ(ReadWholeFile((data / "INPUT.CSV").string()).substr(0, 11), "\"x1\",\"x2\"\r\n");
  for (const auto& e : fs::directory_iterator(work))
    EXPECT_NE(e.path().filename(), "INPUTCSV.TMP") << "the copy's source is removed";
}

// The copy begun once the pair is staged is the copy the installation would
// make, leaves nothing in the work folder, and is never taken for a pair
// staged after it was begun.
TEST_F(Installation, CopyBegunAheadIsTheInstalledPairs) {
  const auto copyOfStagedPair = [&](const std::string& name) {
    const fs::path csv = root / name;
    EXPECT_TRUE(ExportCSV(csv, work / "INPUT1.RAN", work / "INPUT2.RAN", WriteMode::Scratch));
    return ReadWholeFile(csv.string());
  };
  WriteDataSet(work, Annual(2000, 3, 2), "first");
  const std::string first = copyOfStagedPair("first.csv");
  BeginCsvCopy(work / "INPUT1.RAN", work / "INPUT2.RAN");
  InstallOutcome out = InstallStagedDataSet();
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(ReadWholeFile((data / "INPUT.CSV").string()), first);
  for (const auto& e : fs::directory_iterator(work))
    EXPECT_NE(e.path().filename(), "INPUTCSV.TMP") << "the copy's source is removed";

  BeginCsvCopy(work / "INPUT1.RAN", work / "INPUT2.RAN");
  Eigen::MatrixXd other(4, 3);
  other << 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;
  WriteDataSet(work, Annual(2001, 4, 3), other, "second");
  const std::string second = copyOfStagedPair("second.csv");
  ASSERT_NE(second, first);
  out = InstallStagedDataSet();
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(ReadWholeFile((data / "INPUT.CSV").string()), second);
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

TEST_F(History, AFifoOfTheHistorysNameIsNotWaitedOn) {
  ASSERT_EQ(mkfifo((work / "HISTORY.TXT").c_str(), 0644), 0);
  WriteStartDirFile(start.string());
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    const bool empty = ReadFolderHistory().empty();
    UpdateFolderHistory();
    _exit(empty ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "still waiting for a writer";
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
