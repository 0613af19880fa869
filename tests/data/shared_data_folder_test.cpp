// A data folder shared by several users (anyone may add files, only the
// owner may replace or remove one) where a program of another user was
// killed in the middle of a commit: what it left stays until that user
// comes back, and a commit of this user that meets it says whose it is.
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/dataset_rewrite.h"
#include "files/commit_journal.h"
#include "files/folder_write_hold.h"
#include "tests/data/data_fixture.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

TEST_F(DataFolders, WhatAnotherUsersKilledCommitLeftInASharedFolderIsSaidToBeTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  const passwd* other = getpwnam("daemon");
  if (!other) GTEST_SKIP() << "no user daemon";
  const uid_t them = other->pw_uid, me = 65534;  // the unprivileged children run as nobody
  struct Case {
    const char* what;
    bool theirDataSet, theirNewFile, theirJournal;
    const char* says;
  };
  const Case cases[] = {
      {"their data set", true, false, false, "the file belongs to daemon"},
      {"their NEW file before their journal", false, true, false, "): INPUT1.RAN.NEW was left there by daemon"},
      {"their journal", true, true, true, "): COMMIT.JNL was left there by daemon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(data)) fs::remove(e.path());
    WriteDataSet(data, Annual(1990, 5, 2), "old");
    WriteDataSet(work, Annual(2000, 7, 3), "new");
    if (c.theirNewFile) {
      fs::copy_file(work / "INPUT1.RAN", data / "INPUT1.RAN.NEW");
      fs::copy_file(work / "INPUT2.RAN", data / "INPUT2.RAN.NEW");
    }
    if (c.theirJournal) WriteWholeFile((data / kCommitJournalFile).string(), "INPUT1.RAN\r\nINPUT2.RAN\r\n");
    // Their lock file too, which a lock that the system keeps lets pass.
    WriteWholeFile((data / kCommitLockFile).string(), "4194301\n");
    for (const auto& e : fs::directory_iterator(data)) {
      const std::string name = e.path().filename().string();
      const bool theirs =
          name.ends_with(".NEW") || name == kCommitJournalFile || name == kCommitLockFile ? true : c.theirDataSet;
      ASSERT_EQ(chown(e.path().c_str(), theirs ? them : me, 0), 0) << name;
      fs::permissions(e.path(), fs::perms(0644));
    }
    fs::permissions(data, fs::perms(01777));
    fs::create_directories(work / "stage");
    fs::permissions(work, fs::perms(0777));
    fs::permissions(work / "stage", fs::perms(0777));
    const auto before = Snapshot(data);
    const std::string expected = c.says;
    const fs::path folder = data, staging = work;
    const int code = RunUnprivileged([&] {
      auto read = ReadDataSetContents(staging / "INPUT1.RAN", staging / "INPUT2.RAN");
      if (!read) return false;
      read->readFrom.reset();
      const DataSetReplacement r = ReplaceDataSet(folder, staging / "stage", *read);
      if (r.outcome == ReplaceOutcome::Unchanged && r.message.find(expected) != std::string::npos) return true;
      std::fprintf(stderr, "%s\n", r.message.c_str());
      return false;
    });
    if (code == 77) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(code, 1) << "the commit is refused, saying whose the files in its way are";
    EXPECT_EQ(Snapshot(data), before);
  }
}

}  // namespace
}  // namespace tav::test
