// Rewriting the data set whole: columns chosen and ordered with their names,
// and the pair (with its CSV copy) replaced together, so that a failure at
// any step leaves one whole data set, the old or the new.
#include "common/dataset_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "files/commit_journal.h"
#include "files/file_replace.h"
#include "files/folder_write_hold.h"
#include "files/regular_file.h"
#include "platform/process.h"
#include "tests/support/annual_data_set.h"
#include "tests/support/commit_kills.h"
#include "tests/support/run_program.h"
#include "tests/support/sleep_count.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Without a missing-value code, which a rewrite keeps none of.
DataSetContents ThreeVariables() {
  return test::AnnualDataSet(1947, Eigen::MatrixXd{{1, 10, 100}, {2, 20, 200}, {3, 30, 300}, {4, 40, 400}},
                             {"GDP", "  CONS", "inv"}, "Three series");
}

TEST(WithColumns, NamesAndValuesTravelTogether) {
  const DataSetContents set = ThreeVariables();
  const struct {
    std::vector<int> columns;
    std::vector<std::string> names;
    std::vector<double> firstRow;
  } cases[] = {
      {{3, 1, 2}, {"inv", "GDP", "  CONS"}, {100, 1, 10}},
      {{1, 3}, {"GDP", "inv"}, {1, 100}},
      {{2}, {"  CONS"}, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front());
    const auto out = WithColumns(set, c.columns);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->names, c.names);
    EXPECT_EQ(out->header.k, static_cast<int16_t>(c.columns.size()));
    EXPECT_EQ(out->header.n, 4);
    EXPECT_EQ(out->comment, set.comment);
    ASSERT_EQ(out->values.cols(), static_cast<Eigen::Index>(c.columns.size()));
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      EXPECT_EQ(out->values(0, static_cast<Eigen::Index>(i)), c.firstRow[i]);
      EXPECT_EQ(out->values.col(static_cast<Eigen::Index>(i)), set.values.col(c.columns[i] - 1));
    }
  }
  for (const std::vector<int>& bad : {std::vector<int>{}, {0}, {4}, {1, -1}}) EXPECT_FALSE(WithColumns(set, bad));
}

class DataSetRewrite : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::MakeTempFolder("rewrite");
    fs::create_directories(Work());
    fs::create_directories(Data());
    ASSERT_TRUE(WriteDataMatrix(Data() / kValuesFileName, old_.header, old_.values));
    ASSERT_TRUE(WriteVariableNames(Data() / kNamesFileName, old_.names, old_.comment));
  }
  void TearDown() override {
    SetFileFaultInjector({});
    SetOpenFaultInjector({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Work() const { return root_ / "work"; }
  fs::path Data() const { return root_ / "TAVOLIN.DAT"; }
  // The folder's files but its lock file, which stays once made.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(Data()))
      if (e.path().filename() != kCommitLockFile)
        files[e.path().filename().string()] = test::ReadWholeFile(e.path().string());
    return files;
  }
  DataSetContents Read() const {
    auto set = ReadDataSetContents(Data() / kValuesFileName, Data() / kNamesFileName);
    EXPECT_TRUE(set);
    return set ? *set : DataSetContents{};
  }
  static void ExpectSame(const DataSetContents& a, const DataSetContents& b) {
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.comment, b.comment);
  }

  fs::path root_;
  DataSetContents old_ = ThreeVariables();
};

TEST_F(DataSetRewrite, ThePairAndItsCsvCopyAreReplacedAndTheStagedFilesGo) {
  const auto reordered = WithColumns(old_, {3, 1, 2});
  ASSERT_TRUE(reordered);
  const DataSetReplacement r = ReplaceDataSet(Data(), Work(), *reordered);
  ASSERT_TRUE(r.replaced()) << r.message;
  EXPECT_EQ(r.notice, "");
  ExpectSame(Read(), *reordered);
  EXPECT_EQ(test::ReadWholeFile((Data() / kCsvFileName).string()),
            "\"inv\",\"GDP\",\"CONS\"\r\n100,1,10\r\n200,2,20\r\n300,3,30\r\n400,4,40\r\n");
  EXPECT_TRUE(fs::is_empty(Work()));
  EXPECT_EQ(Files().size(), 3u);
}

// A failure injected at each step of the commit: up to the first rename the
// old data set stays whole; a failure between the renames leaves the journal,
// the readers see the new data set whole, and completing the journal puts it
// in place. Never names of one order beside values of the other.
TEST_F(DataSetRewrite, AFailureAtAnyStepLeavesOneWholeDataSet) {
  const auto reordered = WithColumns(old_, {2, 3, 1});
  ASSERT_TRUE(reordered);
  const auto before = Files();
  const struct {
    const char* name;
    const char* op;
    int nth;
    ReplaceOutcome outcome;
    // The NEW file taken away before the step, which then goes ahead.
    bool newFileGone = false;
    const char* cause = "";
  } cases[] = {
      {"disk full while copying", "copy", 1, ReplaceOutcome::Unchanged},
      {"journal not written", "journal", 1, ReplaceOutcome::Unchanged},
      {"first rename refused", "rename", 1, ReplaceOutcome::Unchanged},
      // Gone as the journal is written, before its rename: never a step
      // counted as done.
      {"the first NEW file gone", "journal", 1, ReplaceOutcome::Unchanged, true, "(No such file or directory)"},
      {"killed between the two renames", "rename", 2, ReplaceOutcome::Pending},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    SetFileFaultInjector([&](std::string_view op, const fs::path& path) {
      if (op != c.op || ++calls != c.nth) return true;
      if (!c.newFileGone) return false;
      fs::remove(NewFileOf(path.parent_path(), kValuesFileName));
      return true;
    });
    const DataSetReplacement r = ReplaceDataSet(Data(), Work(), *reordered);
    SetFileFaultInjector({});
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_TRUE(fs::is_empty(Work()));
    EXPECT_NE(r.message.find(c.cause), std::string::npos) << r.message;
    if (c.outcome == ReplaceOutcome::Unchanged) {
      EXPECT_NE(r.message.find("The data set is unchanged."), std::string::npos) << r.message;
      EXPECT_EQ(Files(), before);
      continue;
    }
    EXPECT_EQ(r.message.rfind("The new data set could only partly be moved into place", 0), 0u) << r.message;
    ExpectSame(Read(), *reordered);
    ASSERT_TRUE(CompletePendingCommit(Data()));
    EXPECT_FALSE(fs::exists(Data() / kCommitJournalFile));
    ExpectSame(Read(), *reordered);
  }
}

// Two editors on one data folder, as two main programs with their own work
// folders would have them, each with the data set it read: a new name for
// the second variable and a sort. One is stopped, or killed, at each step of
// its commit while the other commits. The other never writes while the first
// holds the folder (it waits, then refuses, naming the holder), nor over a
// data set changed since it read it: the data set ends as one of them made
// it from the one both read, its CSV copy with it, never a name put on the
// column the other's sort moved there, and never without the edit of one
// that was told its commit was made.
class TwoEditorsOnOneDataFolder : public DataSetRewrite {
 protected:
  void SetUp() override {
    DataSetRewrite::SetUp();
    SetCommitHoldWait(std::chrono::milliseconds(30));
    // Run where the file system keeps no locks: the library that makes it
    // so must be in, or the run tests the locks it means to leave out.
    if (std::getenv("TAVOLIN_TEST_NO_FILE_LOCKS")) {
      const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
      ASSERT_GE(fd, 0);
      const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
      const int err = errno;
      ::close(fd);
      ASSERT_TRUE(locked != 0 && err == ENOLCK) << "flock still locks: the preloaded library is not in";
    }
  }
  void TearDown() override {
    SetCommitHoldWait(std::chrono::milliseconds(5000));
    DataSetRewrite::TearDown();
  }
  struct Editor {
    const char* name;
    std::function<DataSetContents(const DataSetContents&)> edit;
    DataSetContents made;  // the edit made on the data set read
  };
  // The data set as it was, both editors' reads of it and their edits.
  void Restore(Editor& a, Editor& b) {
    SetFileFaultInjector({});
    for (const auto& e : fs::directory_iterator(Data()))
      if (e.path().filename() != kCommitLockFile) fs::remove(e.path());
    fs::remove_all(Work());
    if (linkedLock_) {
      // A link in the lock file's place, to a file of the user's.
      std::error_code ec;
      fs::remove(Data() / kCommitLockFile, ec);
      test::WriteWholeFile((root_ / "notes.txt").string(), kNotes);
      fs::create_symlink(root_ / "notes.txt", Data() / kCommitLockFile);
    }
    fs::create_directories(Work() / "a");
    fs::create_directories(Work() / "b");
    if (secondUser_) {
      // A folder that two users share: anyone may add, replace or remove
      // a file in it.
      fs::permissions(root_, fs::perms(0755));
      fs::permissions(Data(), fs::perms(0777));
      fs::permissions(Work() / "b", fs::perms(0777));
    }
    ASSERT_TRUE(WriteDataMatrix(Data() / kValuesFileName, old_.header, old_.values));
    ASSERT_TRUE(WriteVariableNames(Data() / kNamesFileName, old_.names, old_.comment));
    const DataSetContents read = Read();
    a.made = a.edit(read);
    b.made = b.edit(read);
  }
  static int Commit(const fs::path& data, const fs::path& work, const DataSetContents& set) {
    return static_cast<int>(ReplaceDataSet(data, work, set).outcome);
  }
  // What a reader reads now is exactly set, and the CSV copy shows its names.
  void ExpectDataSet(const DataSetContents& set) {
    ExpectSame(Read(), set);
    std::string header;
    for (const std::string& name : set.names) {
      header += header.empty() ? "\"" : ",\"";
      header += name.substr(name.find_first_not_of(' ')) + "\"";
    }
    const std::string csv = test::ReadWholeFile(DataSetFileToRead(Data() / kCsvFileName).string());
    EXPECT_EQ(csv.substr(0, csv.find('\r')), header);
  }

  Editor rename_{"rename",
                 [](const DataSetContents& s) {
                   DataSetContents r = s;
                   r.names[1] = "unemployed";
                   return r;
                 },
                 {}};
  Editor sort_{"sort", [](const DataSetContents& s) { return *WithColumns(s, {3, 1, 2}); }, {}};
  // Each run begins with a symbolic link where the lock file goes.
  bool linkedLock_ = false;
  // The first editor keeps its files to itself (umask 077); the second is
  // another user's program (nobody).
  bool secondUser_ = false;
  static constexpr const char* kNotes = "the user's notes\n";

  void OneStoppedAtEachStep();
};

void TwoEditorsOnOneDataFolder::OneStoppedAtEachStep() {
  for (const auto& [first, second] : {std::pair{&rename_, &sort_}, std::pair{&sort_, &rename_}}) {
    SCOPED_TRACE(std::string(first->name) + " stopped while " + second->name + " commits");
    Editor &a = *first, &b = *second;
    const int stops = test::StopAtEachCommitStep(
        [&] { Restore(a, b); },
        [&] {
          if (secondUser_) ::umask(077);
          return Commit(Data(), Work() / "a", a.made);
        },
        [&](int) {
          const fs::path data = Data(), staging = Work() / "b";
          const std::string owner = secondUser_ ? ", of " + ui::UserName(::geteuid()) : std::string("process ");
          const auto refused = [&] {
            const DataSetReplacement r = ReplaceDataSet(data, staging, b.made);
            const bool ok = r.outcome == ReplaceOutcome::Unchanged &&
                            r.message.find("is being changed by another program (") != std::string::npos &&
                            r.message.find("process ") != std::string::npos &&
                            r.message.find(owner) != std::string::npos;
            if (!ok) std::fprintf(stderr, "%s\n", r.message.c_str());
            return ok;
          };
          EXPECT_EQ(secondUser_ ? test::RunUnprivileged(refused) : refused() ? 1 : 0, 1);
          EXPECT_TRUE(fs::is_empty(Work() / "b"));
        },
        [&](int, int code) {
          EXPECT_EQ(code, static_cast<int>(ReplaceOutcome::Replaced));
          ExpectDataSet(a.made);
          // Tried again on its old read: the first editor's change stays.
          const DataSetReplacement r = ReplaceDataSet(Data(), Work() / "b", b.made);
          EXPECT_EQ(r.outcome, ReplaceOutcome::Unchanged);
          EXPECT_NE(r.message.find("has been changed by another program since this program read it"), std::string::npos)
              << r.message;
          ExpectDataSet(a.made);
        });
    EXPECT_GE(stops, 5);
  }
}

TEST_F(TwoEditorsOnOneDataFolder, OneStoppedAtAnyStepKeepsTheFolderAndTheOtherRefuses) { OneStoppedAtEachStep(); }

// The link is never followed (the file it leads to stays as it was) and
// the folder is locked all the same.
TEST_F(TwoEditorsOnOneDataFolder, ALinkInTheLockFilesPlaceLeavesTheFolderLocked) {
  linkedLock_ = true;
  OneStoppedAtEachStep();
  EXPECT_EQ(test::ReadWholeFile((root_ / "notes.txt").string()), kNotes);
}

// Two users' programs on one shared folder, the first with a umask that
// keeps its files to itself: its lock file is still one the other can lock
// and read, and the other is refused, naming whose program holds it.
TEST_F(TwoEditorsOnOneDataFolder, AnotherUsersEditorIsRefusedWhateverTheHoldersUmask) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second user's program beside the first";
  if (test::RunUnprivileged([] { return true; }) == 77) GTEST_SKIP() << "cannot drop root privileges here";
  secondUser_ = true;
  OneStoppedAtEachStep();
}

// A lock file there that cannot be opened is someone's lock, or something
// in its place: the commit is refused with its cause, never made as though
// the folder were unlocked.
TEST_F(TwoEditorsOnOneDataFolder, ALockFileThatCannotBeOpenedRefusesTheCommitSayingWhy) {
  const struct {
    const char* what;
    bool folder;
    bool otherUser;
    const char* says;
  } cases[] = {
      {"a folder in its place", true, false, "/.COMMIT.LCK is a folder, not a file"},
      // What to do, should its program have ended: anyone who may write in
      // a folder without the sticky bit may take it away.
      {"another user's lock file only its owner may read", false, true,
       "/.COMMIT.LCK cannot be opened (Permission denied): it belongs to root. Unless a program of root's is writing "
       "there now, root, or anyone who may write in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherUser && (::geteuid() != 0 || test::RunUnprivileged([] { return true; }) == 77)) {
      // Recorded as a skip, and the other cases still run.
      [&] {
        GTEST_SKIP() << c.what << ": needs root, and its power to drop privileges, to run a second user's program";
      }();
      continue;
    }
    secondUser_ = c.otherUser;
    Restore(rename_, sort_);
    const fs::path lock = Data() / kCommitLockFile;
    if (c.folder) {
      fs::create_directory(lock);
    } else {
      test::WriteWholeFile(lock.string(), "1\n");
      fs::permissions(lock, fs::perms(0600));
    }
    const fs::path data = Data(), staging = Work() / "b";
    const std::string says = c.says;
    const auto refused = [&] {
      const DataSetReplacement r = ReplaceDataSet(data, staging, sort_.made);
      const bool ok = r.outcome == ReplaceOutcome::Unchanged && r.message.find(says) != std::string::npos;
      if (!ok) std::fprintf(stderr, "%s\n", r.message.c_str());
      return ok;
    };
    EXPECT_EQ(c.otherUser ? test::RunUnprivileged(refused) : refused() ? 1 : 0, 1);
    ExpectSame(Read(), old_);
    fs::remove_all(lock);
  }
}

// A start stopped in its clearing of the data folder (by a debugger, a
// suspended program, a mount that stopped answering) holds back a writer no
// longer than a commit waits for another: the writer is refused, saying
// why, and the folder stays as it was.
TEST_F(TwoEditorsOnOneDataFolder, AWriterBesideAStartStoppedInItsClearingIsRefusedSayingWhy) {
  if (std::getenv("TAVOLIN_TEST_NO_FILE_LOCKS")) GTEST_SKIP() << "where no locks are kept a clearing holds nobody back";
  const std::string says = " is being cleared by another program that is starting";
  const std::vector<fs::path> left = {Data() / (std::string(kValuesFileName) + kNewFileSuffix),
                                      Data() / (std::string(kNamesFileName) + kNewFileSuffix)};
  const int stops = test::StopAtEachCommitStep(
      [&] {
        Restore(rename_, sort_);
        for (const fs::path& file : left) test::WriteWholeFile(file.string(), "left by a writer that died");
      },
      [&] {
        std::error_code ec;
        fs::current_path(root_, ec);
        return ec || !CompletePendingDataSetCommit(std::chrono::seconds(0)) ? 1 : 0;
      },
      [&](int) {
        const DataSetReplacement r = ReplaceDataSet(Data(), Work() / "b", sort_.made);
        EXPECT_EQ(r.outcome, ReplaceOutcome::Unchanged);
        EXPECT_NE(r.message.find(Data().string() + says), std::string::npos) << r.message;
        std::string cause;
        EXPECT_FALSE(ReplaceFileContents(Data() / "NOTES.TXT", "notes", {}, &cause));
        EXPECT_NE(cause.find(says), std::string::npos) << cause;
        ExpectSame(Read(), old_);
        EXPECT_FALSE(fs::exists(Data() / "NOTES.TXT"));
      },
      [&](int, int code) {
        EXPECT_EQ(code, 0);
        for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_TRUE(ReplaceDataSet(Data(), Work() / "b", sort_.made).replaced()) << "once the start has gone on";
      });
  EXPECT_EQ(stops, 2);
}

TEST_F(TwoEditorsOnOneDataFolder, OneKilledAtAnyStepLeavesItsEditWholeOrNone) {
  for (const auto& [first, second] : {std::pair{&rename_, &sort_}, std::pair{&sort_, &rename_}}) {
    SCOPED_TRACE(std::string(first->name) + " killed, then " + second->name + " commits");
    Editor &a = *first, &b = *second;
    bool journalMet = false;
    const test::CommitKills kills = test::KillAtEachCommitStep(
        [&] { Restore(a, b); }, [&] { return Commit(Data(), Work() / "a", a.made); },
        [&](int) {
          const bool journal = fs::exists(Data() / kCommitJournalFile);
          journalMet = journalMet || journal;
          const DataSetReplacement r = ReplaceDataSet(Data(), Work() / "b", b.made);
          if (journal) {
            // The killed editor's commit is decided: the readers see it, and
            // the other refuses to write over it.
            EXPECT_EQ(r.outcome, ReplaceOutcome::Unchanged);
            EXPECT_NE(r.message.find("has been changed by another program since"), std::string::npos) << r.message;
            ExpectDataSet(a.made);
            ASSERT_TRUE(CompletePendingCommit(Data()));
            EXPECT_FALSE(fs::exists(Data() / kCommitJournalFile));
            ExpectDataSet(a.made);
          } else {
            ASSERT_TRUE(r.replaced()) << r.message;
            ExpectDataSet(b.made);
            EXPECT_FALSE(fs::exists(Data() / kCommitJournalFile));
          }
        });
    EXPECT_EQ(kills.exitCode, static_cast<int>(ReplaceOutcome::Replaced));
    EXPECT_GE(kills.kills, 5);
    EXPECT_TRUE(journalMet);
  }
}

TEST_F(TwoEditorsOnOneDataFolder, ACommitWaitsForAHoldThatEnds) {
  SetCommitHoldWait(std::chrono::milliseconds(5000));
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const FolderCommitHold hold(Data());
    char c = 'h';
    if (::write(held[1], &c, 1) != 1) _exit(1);
    ::usleep(150000);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(held[0], &c, 1), 1);
  const DataSetContents sorted = sort_.edit(Read());
  const DataSetReplacement r = ReplaceDataSet(Data(), Work(), sorted);
  EXPECT_TRUE(r.replaced()) << r.message;
  ExpectDataSet(sorted);
  int status = 0;
  waitpid(pid, &status, 0);
  ::close(held[0]);
  ::close(held[1]);
}

// A network mount that looks a name up and opens it in two calls finds a
// name gone at the open while another program's commit renames the files:
// the reader waits for the commit and reads again. A file that is really
// missing is said to be, without a wait when nobody commits. The other
// program holds the folder until this one's reader has waited for it (10 s
// at most), so that the waits are counted, not timed.
TEST_F(TwoEditorsOnOneDataFolder, AReadThatMeetsAFileGoneWhileAnotherCommitsReadsItAgain) {
  SetCommitHoldWait(std::chrono::milliseconds(5000));
  const auto read = [&] { return ReadDataSetContents(Data() / kValuesFileName, Data() / kNamesFileName); };
  std::thread releaser;
  const auto holdUntilWaitedFor = [&] {
    int held[2], release[2];
    EXPECT_EQ(::pipe(held), 0);
    EXPECT_EQ(::pipe(release), 0);
    const int waitsBefore = ReaderCommitWaits();
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(release[1]);
      const FolderCommitHold hold(Data());
      char c = 'h';
      if (::write(held[1], &c, 1) != 1) _exit(1);
      (void)!::read(release[0], &c, 1);  // until the releaser lets go
      _exit(0);
    }
    ::close(release[0]);
    char c = 0;
    EXPECT_EQ(::read(held[0], &c, 1), 1);
    ::close(held[0]);
    ::close(held[1]);
    releaser = std::thread([waitsBefore, end = release[1]] {
      for (int i = 0; i < 10000 && ReaderCommitWaits() == waitsBefore; ++i) ::usleep(1000);
      ::close(end);
    });
    return pid;
  };
  const auto letGo = [&](pid_t pid) {
    releaser.join();
    int status = 0;
    waitpid(pid, &status, 0);
  };

  int waits = ReaderCommitWaits();
  const pid_t pid = holdUntilWaitedFor();
  SetOpenFaultInjector(
      [pid](const fs::path& p) { return p.filename() == kNamesFileName && !ui::ProcessHasEnded(pid) ? ENOENT : 0; });
  const auto whole = read();
  SetOpenFaultInjector({});
  letGo(pid);
  ASSERT_TRUE(whole) << whole.failure().cause;
  ExpectSame(*whole, old_);
  EXPECT_EQ(ReaderCommitWaits() - waits, 1);

  fs::remove(Data() / kNamesFileName);
  for (const bool commits : {false, true}) {
    SCOPED_TRACE(commits ? "missing while another commits" : "missing");
    waits = ReaderCommitWaits();
    const pid_t holder = commits ? holdUntilWaitedFor() : 0;
    const int sleeps = test::SleepsOfThisThread();
    const auto missing = read();
    const int slept = test::SleepsOfThisThread() - sleeps;
    if (holder) letGo(holder);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().cause, ErrorText(ENOENT));
    EXPECT_EQ(ReaderCommitWaits() - waits, commits ? 1 : 0);
    // Nothing on the read's whole road waits when nobody commits, whatever
    // would make it wait.
    if (!commits) {
      EXPECT_EQ(slept, 0);
    }
  }
}

}  // namespace
}  // namespace tav
