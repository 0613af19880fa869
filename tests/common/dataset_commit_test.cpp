// The pair commit's sources: copied a block at a time, shared or moved when
// the caller allows it, and never a file of another kind.
#include "common/dataset_commit.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "common/dataset_files.h"
#include "files/commit_journal.h"
#include "files/folder_write_hold.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

// Bytes that differ from place to place, longer than the copy's blocks and
// not a whole number of them.
std::string Bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(random());
  return s;
}

ino_t InodeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class CommitSources : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::MakeTempFolder("commit");
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "data");
    WriteWholeFile((root_ / "data" / "A.RAN").string(), "old a");
    WriteWholeFile((root_ / "data" / "B.RAN").string(), "old b");
  }
  void TearDown() override {
    SetFileFaultInjector({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Work(const std::string& name) const { return root_ / "work" / name; }
  fs::path Data(const std::string& name) const { return root_ / "data" / name; }
  // The data folder holds the old pair and nothing else but its lock file.
  void ExpectOldPairAlone() const {
    EXPECT_EQ(ReadWholeFile(Data("A.RAN").string()), "old a");
    EXPECT_EQ(ReadWholeFile(Data("B.RAN").string()), "old b");
    int files = 0;
    for (const auto& e : fs::directory_iterator(root_ / "data")) files += e.path().filename() != kCommitLockFile;
    EXPECT_EQ(files, 2) << "a NEW file, a hidden new file or a journal was left";
  }

  fs::path root_;
};

TEST_F(CommitSources, EachSourceIsTakenAsItsUseAllowsByteForByte) {
  const struct {
    SourceUse use;
    const char* name;
    bool sourceStays;
    bool sameFile;  // the target is the source file itself, no second copy of its bytes
  } cases[] = {
      {SourceUse::Copy, "copy", true, false},
      {SourceUse::Share, "share", true, true},
      {SourceUse::Move, "move", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string a = Bytes((std::size_t{5} << 19) + 17, 1), b = Bytes(1000, 2);
    WriteWholeFile(Work("a.tmp").string(), a);
    WriteWholeFile(Work("b.tmp").string(), b);
    const ino_t sourceInode = InodeOf(Work("a.tmp"));
    std::string error;
    ASSERT_EQ(ReplaceFilesTogether(root_ / "data", {{Work("a.tmp"), "A.RAN", c.use}, {Work("b.tmp"), "B.RAN", c.use}},
                                   &error),
              ReplaceOutcome::Replaced)
        << error;
    EXPECT_TRUE(ReadWholeFile(Data("A.RAN").string()) == a);
    EXPECT_TRUE(ReadWholeFile(Data("B.RAN").string()) == b);
    EXPECT_EQ(fs::exists(Work("a.tmp")), c.sourceStays);
    EXPECT_EQ(fs::exists(Work("b.tmp")), c.sourceStays);
    EXPECT_EQ(InodeOf(Data("A.RAN")) == sourceInode, c.sameFile);
    // A source that stays is as it was, and one replaced afterwards leaves
    // the folder's file as it is.
    if (c.sourceStays) {
      EXPECT_TRUE(ReadWholeFile(Work("a.tmp").string()) == a);
      WriteWholeFile((root_ / "work" / "next").string(), "next");
      fs::rename(root_ / "work" / "next", Work("a.tmp"));
      EXPECT_TRUE(ReadWholeFile(Data("A.RAN").string()) == a);
    }
    WriteWholeFile(Data("A.RAN").string(), "old a");
    WriteWholeFile(Data("B.RAN").string(), "old b");
  }
}

TEST_F(CommitSources, AFailureAfterAMoveLeavesTheOldPairAlone) {
  WriteWholeFile(Work("a.tmp").string(), Bytes(3000, 3));
  WriteWholeFile(Work("b.tmp").string(), Bytes(3000, 4));
  SetFileFaultInjector([](std::string_view op, const fs::path&) { return op != "journal"; });
  std::string error;
  EXPECT_EQ(ReplaceFilesTogether(root_ / "data",
                                 {{Work("a.tmp"), "A.RAN", SourceUse::Move}, {Work("b.tmp"), "B.RAN", SourceUse::Move}},
                                 &error),
            ReplaceOutcome::Unchanged);
  ExpectOldPairAlone();
}

// Two programs on one data folder: a writer between its journal and its
// first rename meets a start that finds the journal, or another program that
// would complete it. Both leave the commit to the writer, which holds the
// folder; the new pair is then in place, whole, and nothing of the commit
// is left.
TEST_F(CommitSources, ACommitMetMeanwhileByAnotherProgramIsLeftToItsWriter) {
  const fs::path data = root_ / "TAVOLIN.DAT";
  // The other program, in a process of its own: true when it let the journal be.
  const auto inAnotherProcess = [](const std::function<bool()>& other) {
    const pid_t pid = fork();
    if (pid == 0) _exit(other() ? 0 : 1);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  const struct {
    const char* what;
    std::function<bool()> meanwhile;
  } cases[] = {
      {"a start in the folder", [] { return CompletePendingDataSetCommit(std::chrono::seconds(0)); }},
      {"another writer's completion",
       [data] {
         std::string cause;
         return !CompletePendingCommit(data, &cause) &&
                cause.find("being written by another program") != std::string::npos;
       }},
  };
  SetCommitHoldWait(std::chrono::milliseconds(30));
  const fs::path before = fs::current_path();
  fs::current_path(root_);
  for (const auto& c : cases) {
    for (const bool rollBack : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (rollBack ? ", old files kept" : ""));
      fs::remove_all(data);
      fs::create_directories(data);
      WriteWholeFile((data / kValuesFileName).string(), "old a");
      WriteWholeFile((data / kNamesFileName).string(), "old b");
      WriteWholeFile(Work("a.tmp").string(), "new a");
      WriteWholeFile(Work("b.tmp").string(), "new b");
      bool met = false;
      bool journalAfter = false;
      SetFileFaultInjector([&](std::string_view op, const fs::path&) {
        if (op == "rename" && !met) {
          met = true;  // before the writer's first rename, once
          EXPECT_TRUE(inAnotherProcess(c.meanwhile));
          journalAfter = fs::exists(data / kCommitJournalFile);
        }
        return true;
      });
      std::string error;
      CommitOptions options;
      options.rollBack = rollBack;
      EXPECT_EQ(ReplaceFilesTogether(data,
                                     {{Work("a.tmp"), kValuesFileName, SourceUse::Move},
                                      {Work("b.tmp"), kNamesFileName, SourceUse::Move}},
                                     &error, options),
                ReplaceOutcome::Replaced)
          << error;
      SetFileFaultInjector({});
      EXPECT_TRUE(met);
      EXPECT_TRUE(journalAfter);
      EXPECT_EQ(ReadWholeFile((data / kValuesFileName).string()), "new a");
      EXPECT_EQ(ReadWholeFile((data / kNamesFileName).string()), "new b");
      int files = 0;
      for (const auto& e : fs::directory_iterator(data)) files += e.path().filename() != kCommitLockFile;
      EXPECT_EQ(files, 2) << "a NEW or OLD file or the journal was left";
    }
  }
  SetCommitHoldWait(std::chrono::milliseconds(5000));
  fs::current_path(before);
}

TEST_F(CommitSources, ASourceThatIsNoRegularFileIsRefusedNotMovedOrWaitedOn) {
  for (const SourceUse use : {SourceUse::Copy, SourceUse::Share, SourceUse::Move}) {
    SCOPED_TRACE(static_cast<int>(use));
    WriteWholeFile(Work("b.tmp").string(), "new b");
    fs::remove(Work("a.tmp"));
    ASSERT_EQ(::mkfifo(Work("a.tmp").c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(
        ReplaceFilesTogether(root_ / "data", {{Work("b.tmp"), "B.RAN", use}, {Work("a.tmp"), "A.RAN", use}}, &error),
        ReplaceOutcome::Unchanged);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(Work("a.tmp"))) << "the FIFO stays where it was";
    ExpectOldPairAlone();
  }
}

TEST_F(CommitSources, ASourceOnAnotherFileSystemIsCopied) {
  // /dev/shm is a memory file system on most machines: a rename from there
  // into the test's folder fails, and the commit copies instead.
  const fs::path other = "/dev/shm";
  struct stat there {
  }, here{};
  if (::stat(other.c_str(), &there) != 0 || ::stat(root_.c_str(), &here) != 0 || there.st_dev == here.st_dev ||
      ::access(other.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable file system";
  const fs::path source = other / ("tavolin-commit-" + std::to_string(::getpid()));
  for (const SourceUse use : {SourceUse::Share, SourceUse::Move}) {
    SCOPED_TRACE(static_cast<int>(use));
    const std::string a = Bytes((std::size_t{3} << 20) + 5, 5);
    WriteWholeFile(source.string(), a);
    WriteWholeFile(Work("b.tmp").string(), "new b");
    std::string error;
    EXPECT_EQ(ReplaceFilesTogether(root_ / "data", {{source, "A.RAN", use}, {Work("b.tmp"), "B.RAN", use}}, &error),
              ReplaceOutcome::Replaced)
        << error;
    EXPECT_TRUE(ReadWholeFile(Data("A.RAN").string()) == a);
    EXPECT_EQ(ReadWholeFile(Data("B.RAN").string()), "new b");
    EXPECT_TRUE(ReadWholeFile(source.string()) == a) << "a source that could not be taken stays as it was";
  }
  std::error_code ec;
  fs::remove(source, ec);
}

}  // namespace
}  // namespace tav
