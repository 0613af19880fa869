// The cause of a failed write, kept beside the file's name by the writers so
// that the message naming the file can say it: a full disk is said as one,
// a success forgets the failure, a folder's message takes the cause of the
// latest file that failed there.
#include "files/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "files/append_file.h"
#include "files/file_replace.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class WriteFailure : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("write_failure"); }
  void TearDown() override {
    FailAppendWritesForTesting(-1, 0);
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(WriteFailure, EachWritersFailureIsNamedWithTheSystemsCauseAndASuccessForgetsIt) {
  fs::create_directory(folder_ / "FOLDER.TMP");
  const struct {
    const char* what;
    fs::path file;
    bool (*write)(const fs::path&);
    const char* cause;
  } cases[] = {
      {"an append on a full disk", folder_ / "OUTPUT.TXT",
       [](const fs::path& f) {
         FailAppendWritesForTesting(0, ENOSPC);
         const bool written = AppendToRegularFile(f, "text");
         FailAppendWritesForTesting(-1, 0);
         return written;
       },
       "No space left on device"},
      {"a hand-over file where a folder stands", folder_ / "FOLDER.TMP",
       [](const fs::path& f) { return ReplaceHandOverFileContents(f, "1\r\n"); }, "not a regular file"},
      {"a kept file in a folder that is not there", folder_ / "GONE" / "Y.TMP",
       [](const fs::path& f) { return ReplaceFileContents(f, "1\r\n"); }, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.write(c.file));
    EXPECT_EQ(WriteFailureCause(c.file), c.cause);
    EXPECT_EQ(WriteFailureSuffix(c.file), std::string(" (") + c.cause + ")");
  }
  // The name as another spelling of the same file finds the cause too.
  EXPECT_EQ(WriteFailureCause(folder_ / "." / "output.txt"), "No space left on device");
  // A folder's message: the latest failure in it.
  EXPECT_EQ(WriteFailureCause(folder_), "not a regular file");
  EXPECT_EQ(UnwrittenNames(folder_, {"OUTPUT.TXT", "FOLDER.TMP", "U.TMP"}),
            "OUTPUT.TXT (No space left on device), FOLDER.TMP (not a regular file), U.TMP");
  // Written since: nothing stale is said.
  ASSERT_TRUE(AppendToRegularFile(folder_ / "OUTPUT.TXT", "text"));
  EXPECT_EQ(WriteFailureSuffix(folder_ / "OUTPUT.TXT"), "");
  EXPECT_EQ(UnwrittenNames(folder_, {"OUTPUT.TXT"}), "OUTPUT.TXT");
}

TEST_F(WriteFailure, FilesThatShareACauseNameItOnce) {
  FailAppendWritesForTesting(0, ENOSPC);
  EXPECT_FALSE(AppendToRegularFile(folder_ / "A.TMP", "a"));
  EXPECT_FALSE(AppendToRegularFile(folder_ / "B.TMP", "b"));
  FailAppendWritesForTesting(-1, 0);
  EXPECT_EQ(UnwrittenNames(folder_, {"A.TMP", "B.TMP"}), "A.TMP, B.TMP (No space left on device)");
}

}  // namespace
}  // namespace tav
