// An estimation's hand-over files replaced as one set: whatever step of the
// commit is killed or fails, the folder ends with the old set or the new
// one, whole, and a reader never sees a mix in the meantime.
#include "common/handover_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "files/fit_series_files.h"
#include "files/folder_write_hold.h"
#include "tests/support/commit_kills.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;
using Files = std::map<std::string, std::string>;

// The old set has a file the new one drops (GONE.TMP); the new one a file
// the old had not (ADDED.TMP); the session text grows by the new lines.
const Files kOldSet = {{"ROUTE.TMP", "\"OLD\"\r\n"},
                       {"WALDT.TMP", "old parameters\r\n"},
                       {"GONE.TMP", "old variances\r\n"},
                       {"OUTPUT.TMP", "session\r\n"}};
const Files kNewSet = {{"ROUTE.TMP", "\"NEW\"\r\n"},
                       {"WALDT.TMP", "new parameters\r\n"},
                       {"ADDED.TMP", "new series\r\n"},
                       {"OUTPUT.TMP", "session\r\nnew results\r\n"}};

// The folder's files but its commit lock, which stays once made.
Files Snapshot(const fs::path& folder) {
  Files files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != kCommitLockFile) files[e.path().filename().string()] = ReadWholeFile(e.path().string());
  return files;
}

// What a reader sees: each file of either set through the journal, if any.
Files Seen(const fs::path& folder) {
  Files files;
  for (const Files* set : {&kOldSet, &kNewSet})
    for (const auto& [name, bytes] : *set) {
      const fs::path p = DataSetFileToRead(folder / name);
      if (fs::is_regular_file(p)) files[name] = ReadWholeFile(p.string());
    }
  return files;
}

HandOverSet::Result CommitNewSet(const fs::path& folder) {
  HandOverSet set(folder);
  for (const char* name : {"ROUTE.TMP", "WALDT.TMP", "ADDED.TMP"})
    set.Write(name, [&](const fs::path& p) {
      WriteWholeFile(p.string(), kNewSet.at(name));
      return true;
    });
  set.Write(
      kSessionTextFile, [](const fs::path& p) { return AppendSessionLines(p, {"new results"}); },
      HandOverSet::Start::FromCurrent);
  set.Remove("GONE.TMP");
  return set.Commit();
}

class HandOverSetTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("handover-set"); }
  void TearDown() override {
    SetFileFaultInjector({});
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void PutOldSet() const {
    for (const auto& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    for (const auto& [name, bytes] : kOldSet) WriteWholeFile((folder_ / name).string(), bytes);
  }
  fs::path folder_;
};

TEST_F(HandOverSetTest, ReplacesTheFilesAndRemovesWhatTheNewSetHasNot) {
  PutOldSet();
  const HandOverSet::Result r = CommitNewSet(folder_);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(Snapshot(folder_), kNewSet) << "no scratch, NEW or OLD file or journal is left";
}

// A program killed at any step of the commit, also while it undoes a
// rename that failed: the next start completes the commit, undoes it, or
// finds it never decided; either way one set, whole.
TEST_F(HandOverSetTest, AKillAtAnyStepLeavesTheOldSetOrTheNewOne) {
  for (const int failingRename : {0, 2, 4}) {
    SCOPED_TRACE(failingRename);
    int oldSeen = 0, newSeen = 0;
    const test::CommitKills run = test::KillAtEachCommitStep(
        [&] { PutOldSet(); }, [&] { return CommitNewSet(folder_).ok() ? 0 : 1; },
        [&](int) {
          const Files seen = Seen(folder_);
          EXPECT_TRUE(seen == kOldSet || seen == kNewSet) << "a reader before the next start sees a mix";
          ASSERT_TRUE(CompletePendingCommit(folder_));
          RemoveLeftoverSetFiles(folder_, std::chrono::seconds(0));
          const Files after = Snapshot(folder_);
          EXPECT_TRUE(after == kOldSet || after == kNewSet) << "a mixed or untidy folder after the start";
          EXPECT_EQ(after, seen) << "the start completed another set than the readers saw";
          (after == kOldSet ? oldSeen : newSeen)++;
        },
        [renames = 0, failingRename](std::string_view op, const fs::path&) mutable {
          return !(op == "rename" && ++renames == failingRename);
        });
    if (HasFatalFailure()) return;
    // No step left to kill at: the commit ran through, or failed at the rename.
    EXPECT_EQ(run.exitCode, failingRename == 0 ? 0 : 1);
    EXPECT_GT(oldSeen, 0);
    // A kill after the journal, before a rename failed, completes the new
    // set; one while a failed rename is undone puts the old one back.
    EXPECT_GT(newSeen, 0);
  }
}

// A step that fails (an I/O error at a rename, a link, the journal): the set
// is not handed over and the old one stays, with the file and the cause
// said; or, past the last step that matters, the new set is whole.
TEST_F(HandOverSetTest, AFailureAtAnyStepKeepsTheOldSetAndNamesTheFile) {
  int failures = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    PutOldSet();
    int calls = 0;
    std::string failedOn;
    SetFileFaultInjector([&](std::string_view op, const fs::path& p) {
      if (++calls != k) return true;
      failedOn = std::string(op) + " " + p.filename().string();
      return false;
    });
    const HandOverSet::Result r = CommitNewSet(folder_);
    SetFileFaultInjector({});
    if (calls < k) {
      ASSERT_TRUE(r.ok());
      break;
    }
    SCOPED_TRACE(failedOn);
    ASSERT_NE(r.outcome, ReplaceOutcome::Pending) << "one failure is always undone";
    if (r.ok()) {
      // The journal's or an old file's removal: the next start tidies it.
      ASSERT_TRUE(CompletePendingCommit(folder_));
      RemoveLeftoverSetFiles(folder_, std::chrono::seconds(0));
      EXPECT_EQ(Snapshot(folder_), kNewSet);
      continue;
    }
    ++failures;
    EXPECT_EQ(Snapshot(folder_), kOldSet);
    EXPECT_FALSE(r.file.empty()) << r.message;
    EXPECT_NE(r.message.find(r.file), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("Input/output error"), std::string::npos) << r.message;
  }
  EXPECT_GT(failures, 5);
}

// A rename that fails and the undoing that fails after it: the commit stays
// pending, the readers see one set through the journal, and the next start
// ends it there.
TEST_F(HandOverSetTest, AFailedUndoLeavesOneSetForTheReaders) {
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    PutOldSet();
    int calls = 0;
    SetFileFaultInjector([&](std::string_view op, const fs::path&) { return ++calls < k || op == "journal"; });
    const HandOverSet::Result r = CommitNewSet(folder_);
    SetFileFaultInjector({});
    const Files seen = Seen(folder_);
    EXPECT_TRUE(seen == kOldSet || seen == kNewSet);
    if (r.outcome == ReplaceOutcome::Pending) {
      EXPECT_NE(r.message.find("partly"), std::string::npos) << r.message;
    }
    ASSERT_TRUE(CompletePendingCommit(folder_));
    RemoveLeftoverSetFiles(folder_, std::chrono::seconds(0));
    EXPECT_EQ(Snapshot(folder_), seen);
  }
}

TEST_F(HandOverSetTest, AWriterThatFailsStopsTheSetBeforeAnythingIsReplaced) {
  PutOldSet();
  HandOverSet set(folder_);
  EXPECT_TRUE(set.Write("ROUTE.TMP", [](const fs::path& p) {
    WriteWholeFile(p.string(), "new");
    return true;
  }));
  EXPECT_FALSE(set.Write("WALDT.TMP", [](const fs::path&) { return false; }));
  EXPECT_FALSE(set.Write("ADDED.TMP", [](const fs::path&) { return true; })) << "nothing is written after a failure";
  set.Remove("GONE.TMP");
  const HandOverSet::Result r = set.Commit();
  EXPECT_EQ(r.outcome, ReplaceOutcome::Unchanged);
  EXPECT_EQ(r.file, "WALDT.TMP");
  EXPECT_NE(r.message.find("WALDT.TMP"), std::string::npos);
  EXPECT_EQ(Snapshot(folder_), kOldSet);
}

// The set names the data set it was made from: it is the current data
// set's until that is written anew (as every program that changes or
// installs one does, by renaming a new file into place), and a set of a
// folder without a data set, or a name that cannot be read, belongs to none.
TEST_F(HandOverSetTest, BelongsToTheDataSetItWasMadeFromUntilThatIsWrittenAnew) {
  const auto writeAnew = [&](const char* name, const std::string& bytes) {
    WriteWholeFile((folder_ / "NEW.RAN").string(), bytes);
    fs::rename(folder_ / "NEW.RAN", folder_ / name);
  };
  PutOldSet();
  ASSERT_TRUE(CommitNewSet(folder_).ok());
  EXPECT_FALSE(HandOverSetOfCurrentDataSet(folder_)) << "no data set";

  writeAnew("INPUT1.RAN", "values");
  writeAnew("INPUT2.RAN", "names");
  EXPECT_FALSE(HandOverSetOfCurrentDataSet(folder_)) << "a set of no data set";
  ASSERT_TRUE(CommitNewSet(folder_).ok());
  EXPECT_TRUE(HandOverSetOfCurrentDataSet(folder_));
  for (const char* name : {"INPUT1.RAN", "INPUT2.RAN"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(CommitNewSet(folder_).ok());
    writeAnew(name, ReadWholeFile((folder_ / name).string()));
    EXPECT_FALSE(HandOverSetOfCurrentDataSet(folder_)) << "the same bytes written anew";
  }
  ASSERT_TRUE(CommitNewSet(folder_).ok());
  const std::string stamp = ReadWholeFile((folder_ / "SETDATA.TMP").string());
  WriteWholeFile((folder_ / "SETDATA.TMP").string(), stamp.substr(0, stamp.size() / 2));
  EXPECT_FALSE(HandOverSetOfCurrentDataSet(folder_)) << "a stamp cut short";
}

}  // namespace
}  // namespace tav
