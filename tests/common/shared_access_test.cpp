// A folder that two users share (anyone may write in it, its files are
// anyone's to read and write): whatever either user's umask, a file that a
// writer replaces keeps the mode and group it had, so that the other user
// still reads and replaces it; a file that its owner did make private is
// named as theirs when the other user cannot read it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "common/handover_set.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/regular_file.h"
#include "tests/support/annual_data_set.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Every writer that replaces files by a rename, each replacing its files in
// folder with contents of round (a different set of bytes each time).
struct Writer {
  const char* what;
  std::vector<std::string> files;
  std::function<bool(const fs::path& folder, int round)> replace;
};

DataSetContents DataSetOfRound(int round) {
  return test::AnnualDataSet(1990, Eigen::MatrixXd{{1.0 * round}, {2.0 * round}}, {"X" + std::to_string(round)},
                             "round " + std::to_string(round));
}

std::vector<Writer> Writers() {
  return {
      {"a data set with its CSV copy",
       {kValuesFileName, kNamesFileName, kCsvFileName},
       [](const fs::path& folder, int round) {
         const fs::path staging = folder.parent_path() / ("stage" + std::to_string(::geteuid()));
         fs::create_directories(staging);
         return ReplaceDataSet(folder, staging, DataSetOfRound(round)).replaced();
       }},
      {"a hand-over set with the session text",
       {"U.TMP", "OUTPUT.TMP"},
       [](const fs::path& folder, int round) {
         HandOverSet set(folder);
         const std::string bytes = "round " + std::to_string(round) + "\r\n";
         for (const char* name : {"U.TMP", "OUTPUT.TMP"})
           set.Write(name, [&](const fs::path& p) { return ReplaceFileContents(p, bytes); });
         return set.Commit().ok();
       }},
      {"a file kept whole (a picture, a journal)",
       {"PLOT1.BMP"},
       [](const fs::path& folder, int round) {
         return ReplaceFileContents(folder / "PLOT1.BMP", "BM picture " + std::to_string(round));
       }},
      {"a hand-over file or the session text of a program",
       {"SESSION.TMP"},
       [](const fs::path& folder, int round) {
         return WriteSessionText(folder / "SESSION.TMP", "round " + std::to_string(round));
       }},
      {"a hand-over file copied from another",
       {"X.TMP"},
       [](const fs::path& folder, int round) {
         const fs::path from = folder.parent_path() / ("from" + std::to_string(::geteuid()));
         fs::create_directories(from);
         return ReplaceFileContents(from / "X.TMP", "round " + std::to_string(round)) &&
                CopyHandOverFile(from / "X.TMP", folder / "X.TMP");
       }},
      {"an update of the suite's files",
       {"HELP.HTM"},
       [](const fs::path& folder, int round) {
         StagedCommit commit(folder);
         return commit.ok() && ReplaceFileContents(commit.StagedFile(0), "page " + std::to_string(round)) &&
                commit.Commit({"HELP.HTM"}) == ReplaceOutcome::Replaced;
       }},
  };
}

bool ReadsAll(const fs::path& folder, const std::vector<std::string>& files) {
  for (const std::string& name : files) {
    std::string bytes, cause;
    if (!ReadFileContents(folder / name, bytes, &cause)) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), cause.c_str());
      return false;
    }
  }
  return true;
}

// The first user (this program, with the umask of the case) and a second
// (nobody, umask 077) take turns: each reads what the other wrote and
// replaces it. Every file keeps the mode 0666 and the group it was given
// throughout.
TEST(SharedFolderAccess, EachWriterKeepsTheFilesItReplacesOpenToTheOtherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second user's program beside the first";
  if (test::RunUnprivileged([] { return true; }) == 77) GTEST_SKIP() << "cannot drop root privileges here";
  const gid_t group = 100;  // a group that neither writer's own files are made with
  for (const mode_t umask : {mode_t{077}, mode_t{022}}) {
    for (const Writer& w : Writers()) {
      SCOPED_TRACE(std::string(w.what) + ", umask 0" + std::to_string(umask == 077 ? 77 : 22));
      const fs::path root = test::MakeTempFolder("shared_access");
      fs::permissions(root, fs::perms(0777));
      const fs::path folder = root / "TAVOLIN.DAT";
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms(0777));
      const mode_t was = ::umask(022);
      ASSERT_TRUE(w.replace(folder, 1));
      for (const std::string& name : w.files) {
        fs::permissions(folder / name, fs::perms(0666));
        ASSERT_EQ(::chown((folder / name).c_str(), 0, group), 0);
      }
      ::umask(umask);
      // The mode and group of each file now.
      const auto access = [&] {
        std::vector<std::array<unsigned, 2>> all;
        for (const std::string& name : w.files) {
          struct stat st {};
          EXPECT_EQ(::stat((folder / name).c_str(), &st), 0) << name;
          all.push_back({st.st_mode & 07777, st.st_gid});
        }
        return all;
      };
      for (int round = 2; round <= 3; ++round) {
        // The first user may give any group: the file keeps its own.
        const auto before = access();
        ASSERT_TRUE(w.replace(folder, round)) << "the first user, round " << round;
        EXPECT_EQ(access(), before);
        const auto other = [&] {
          ::umask(077);
          return ReadsAll(folder, w.files) && w.replace(folder, 10 + round) && ReadsAll(folder, w.files);
        };
        EXPECT_EQ(test::RunUnprivileged(other), 1) << "the second user reads and replaces, round " << round;
        // The second, in none of the file's groups, keeps its mode only.
        for (const auto& [mode, gid] : access()) EXPECT_EQ(mode, 0666u);
      }
      ::umask(was);
      fs::remove_all(root);
    }
  }
}

// A file its owner made private is not the reader's to open: the reader is
// told whose it is, not only that it was refused.
TEST(SharedFolderAccess, AFileItsOwnerMadePrivateIsNamedAsTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second user's program beside the first";
  if (test::RunUnprivileged([] { return true; }) == 77) GTEST_SKIP() << "cannot drop root privileges here";
  const fs::path root = test::MakeTempFolder("private_file");
  fs::permissions(root, fs::perms(0755));
  test::WriteWholeFile((root / "INPUT1.RAN").string(), "values");
  fs::permissions(root / "INPUT1.RAN", fs::perms(0600));
  const fs::path file = root / "INPUT1.RAN";
  EXPECT_EQ(test::RunUnprivileged([&] {
              std::string bytes, cause;
              const bool refused = !ReadFileContents(file, bytes, &cause) &&
                                   cause == "Permission denied: the file belongs to root, who has made it private";
              if (!refused) std::fprintf(stderr, "%s\n", cause.c_str());
              return refused;
            }),
            1);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tav
