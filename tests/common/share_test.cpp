// A data folder on a network share whose server keeps its own clock, as the
// FUSE file system of tests/support/coarse_clock_fs.cpp gives it: no locks,
// no links, whole-second times from a clock minutes or seconds behind or
// ahead of this computer's. Two programs never both hold a lock there, and
// every age the suite judges of a file (a lock file that names nobody, the
// files that a killed writer left) is judged by the share's clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "files/file_replace.h"
#include "files/folder_write_hold.h"
#include "platform/files.h"
#include "tests/support/annual_data_set.h"
#include "tests/support/coarse_clock_mount.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Runs each job in a child process of its own, all let go together once
// every child stands ready; their exit codes in order.
std::vector<int> RunTogether(const std::vector<std::function<int()>>& jobs) {
  int go[2];
  if (::pipe(go) != 0) return {};
  std::vector<pid_t> children;
  for (const auto& job : jobs) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char c = 0;
      [[maybe_unused]] const ssize_t got = ::read(go[0], &c, 1);  // until the pipe closes
      _exit(job());
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  std::vector<int> codes;
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

// Two editors of one data folder on the share, let go together: one edit
// is made whole, the other refused, never a data set of both nor an edit
// lost that its editor was told was made. The lock file is made in a
// share's round trips (2 ms a call), in which a fresh one could be read
// naming nobody, and taken for one whose maker died by a clock that the
// share's runs 15 s behind.
TEST(LocksOnAShare, TwoEditorsTogetherLeaveOneWholeDataSet) {
  const int offsets[] = {15, -15};
  const test::CoarseClockMount shares[] = {
      test::CoarseClockMount(offsets[0], {.noLocks = true, .noLinks = true, .delayMs = 2}),
      test::CoarseClockMount(offsets[1], {.noLocks = true, .noLinks = true, .delayMs = 2})};
  // Both mounted at once: a file system mounted after another has gone may
  // be given its device number, and with it what was learned of the other's
  // clock.
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    const int behind = offsets[i];
    const test::CoarseClockMount& share = shares[i];
    SCOPED_TRACE("the share's clock " + std::to_string(std::abs(behind)) + (behind > 0 ? " s behind" : " s ahead"));
    if (!share.mounted()) GTEST_SKIP() << share.why();
    const fs::path data = fs::path(share.mount()) / "TAVOLIN.DAT";
    const fs::path work = share.backing() + "/../work";
    fs::create_directories(data);
    const DataSetContents old =
        test::AnnualDataSet(1990, Eigen::MatrixXd{{4, 10, 100}, {2, 20, 200}, {3, 30, 300}, {1, 40, 400}},
                            {"GDP", "CONS", "INV"}, "Three series");
    {
      ASSERT_TRUE(WriteDataMatrix(data / kValuesFileName, old.header, old.values));
      ASSERT_TRUE(WriteVariableNames(data / kNamesFileName, old.names, old.comment));
      // Both edits made on the data set as both programs read it.
      const auto read = ReadDataSetContents(data / kValuesFileName, data / kNamesFileName);
      ASSERT_TRUE(read);
      DataSetContents renamed = *read;
      renamed.names[1] = "CONSUMPTION";
      const DataSetContents sorted = *WithColumns(*read, {3, 1, 2});
      fs::remove_all(work);
      fs::create_directories(work / "a");
      fs::create_directories(work / "b");
      const auto edit = [&](const fs::path& staging, const DataSetContents& set) {
        return [&, staging] {
          SetCommitHoldWait(std::chrono::milliseconds(20000));
          return static_cast<int>(ReplaceDataSet(data, staging, set).outcome);
        };
      };
      const std::vector<int> codes = RunTogether({edit(work / "a", renamed), edit(work / "b", sorted)});
      const int replaced = static_cast<int>(ReplaceOutcome::Replaced);
      ASSERT_EQ(codes.size(), 2u);
      EXPECT_EQ((codes[0] == replaced) + (codes[1] == replaced), 1) << codes[0] << " " << codes[1];
      const auto now = ReadDataSetContents(data / kValuesFileName, data / kNamesFileName);
      ASSERT_TRUE(now);
      const DataSetContents& made = codes[0] == replaced ? renamed : sorted;
      EXPECT_EQ(now->names, made.names);
      EXPECT_EQ(now->values, made.values);
      EXPECT_FALSE(fs::exists(data / kCommitJournalFile));
    }
  }
}

// A lock file has its holder's line from the moment it has the lock's
// name, made whole beside it and given the name by a link, by a rename that
// never replaces, or, on a share that has neither, made in place: another
// program finds it held by this one, and nothing else is left beside it.
TEST(LocksOnAShare, ALockFileNamesItsHolderAndLeavesNothingBeside) {
  const struct {
    const char* what;
    test::ShareOptions share;
  } cases[] = {{"links", {.noLocks = true}},
               {"no links, renames that never replace", {.noLocks = true, .noLinks = true, .noReplaceRenames = true}},
               {"neither", {.noLocks = true, .noLinks = true}}};
  const test::CoarseClockMount shares[] = {test::CoarseClockMount(15, cases[0].share),
                                           test::CoarseClockMount(15, cases[1].share),
                                           test::CoarseClockMount(15, cases[2].share)};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    if (!shares[i].mounted()) GTEST_SKIP() << shares[i].why();
    const fs::path folder = shares[i].mount(), lock = folder / kCommitLockFile;
    const LockFileTake taken = TakeLockFile(lock, std::chrono::milliseconds(0));
    ASSERT_EQ(taken.result, LockFileTake::Result::Held);
    const std::string me = std::to_string(::getpid());
    EXPECT_EQ(test::ReadWholeFile(lock.string()).substr(0, me.size() + 1), me + " ");
    std::vector<std::string> names;
    // A name removed from a file still open stays, hidden, until it is
    // closed (the FUSE library's way, and a network mount's): not a file
    // left behind.
    for (const auto& e : fs::directory_iterator(folder))
      if (!e.path().filename().string().starts_with(".fuse_hidden")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{kCommitLockFile});
    const std::vector<int> codes = RunTogether({[&] {
      const LockFileTake other = TakeLockFile(lock, std::chrono::milliseconds(0));
      return other.result == LockFileTake::Result::Busy && other.text.find("process " + me) != std::string::npos;
    }});
    EXPECT_EQ(codes, std::vector<int>{1}) << "another program finds it held";
    LetGoOfLockFile(taken, lock);
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

// Sets the time a file was last written, in the share's clock.
void Written(const fs::path& path, std::time_t shareNow, std::chrono::seconds ago) {
  const timespec times[2] = {{0, UTIME_OMIT}, {shareNow - ago.count(), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Every file whose age decides whether it is taken away, on a share 15
// minutes behind and 15 minutes ahead of this computer (further than any
// of the ages): a young one stays, an old one goes. Ages of 10 seconds (a
// lock file that names nobody) and 10 minutes (what a killed writer left).
TEST(AgesOnAShare, EachFileIsJudgedByTheSharesClock) {
  using std::chrono::minutes;
  using std::chrono::seconds;
  struct Row {
    const char* what;
    const char* name;
    seconds young, old;
    // Runs the judgement on folder; true when the file is gone.
    std::function<bool(const fs::path& folder, const fs::path& file)> judged;
  };
  const auto lockTaken = [](const fs::path&, const fs::path& file) {
    const LockFileTake taken = TakeLockFile(file, std::chrono::milliseconds(0));
    LetGoOfLockFile(taken, file);
    return taken.result == LockFileTake::Result::Held;
  };
  // A start beside a program that writes into the folder now (it holds it
  // for writing): what is young enough to be that program's stays.
  const auto startClears = [](const fs::path& folder, const fs::path& file) {
    const FolderWriteHold writing(folder);
    const fs::path was = fs::current_path();
    fs::current_path(folder.parent_path());
    CompletePendingDataSetCommit();
    fs::current_path(was);
    return !fs::exists(file);
  };
  const Row rows[] = {
      {"a lock file that names nobody", kCommitLockFile, seconds(2), seconds(30), lockTaken},
      {"a hidden new file of a replacement", ".INPUT1.RAN.0badf00d.tmp", minutes(1), minutes(20), startClears},
      {"a NEW file of the data set without a journal", "INPUT2.RAN.NEW", minutes(1), minutes(20), startClears},
      {"a hand-over set's scratch file", "X.TMP.NEW", minutes(1), minutes(20), startClears},
  };
  const int offsets[] = {900, -900};
  const test::CoarseClockMount shares[] = {test::CoarseClockMount(offsets[0], {.noLocks = true, .noLinks = true}),
                                           test::CoarseClockMount(offsets[1], {.noLocks = true, .noLinks = true})};
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    const int behind = offsets[i];
    const test::CoarseClockMount& share = shares[i];
    if (!share.mounted()) GTEST_SKIP() << share.why();
    const fs::path data = fs::path(share.mount()) / "TAVOLIN.DAT";
    fs::create_directories(data);
    const std::time_t shareNow = std::time(nullptr) - behind;
    for (const Row& row : rows) {
      for (const bool old : {false, true}) {
        SCOPED_TRACE(std::string(row.what) + (old ? ", old" : ", young") + ", the share's clock " +
                     (behind > 0 ? "behind" : "ahead"));
        const fs::path file = data / row.name;
        test::WriteWholeFile(file.string(), "");
        Written(file, shareNow, old ? row.old : row.young);
        EXPECT_EQ(row.judged(data, file), old);
        fs::remove(file);
      }
    }
  }
}

// Files named for the process that made them (a clock probe, a lock file
// being made or taken away) that a killed program left: the start's
// clearing takes them away once that process has ended, never a running
// one's.
TEST(AgesOnAShare, AStartClearsWhatAKilledProgramLeftUnderItsProcessId) {
  const fs::path root = test::MakeTempFolder("left_by_process");
  const fs::path data = root / "TAVOLIN.DAT";
  fs::create_directories(data);
  const pid_t ended = ::fork();
  if (ended == 0) _exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended), alive = std::to_string(::getppid());
  const std::vector<std::string> leftByEnded = {".TavolinClock." + dead + ".probe", ".COMMIT.LCK." + dead + ".TAKE",
                                                ".COMMIT.LCK." + dead + ".OLD"};
  const std::vector<std::string> kept = {".TavolinClock." + alive + ".probe", ".COMMIT.LCK." + alive + ".TAKE",
                                         ".TavolinClock.x" + dead + ".probe", "NOTES.TXT"};
  for (const auto& name : leftByEnded) test::WriteWholeFile((data / name).string(), "");
  for (const auto& name : kept) test::WriteWholeFile((data / name).string(), "");
  const fs::path was = fs::current_path();
  fs::current_path(root);
  EXPECT_TRUE(CompletePendingDataSetCommit());
  fs::current_path(was);
  for (const auto& name : leftByEnded) EXPECT_FALSE(fs::exists(data / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(data / name)) << name;
  fs::remove_all(root);
}

}  // namespace
}  // namespace tav
