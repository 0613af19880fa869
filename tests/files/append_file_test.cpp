// The one appender of the files the suite only adds to: regular files only,
// never waiting on a FIFO nor following a link, and all or nothing when the
// disk fills up half-way.
#include "files/append_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "files/cotrending_files.h"
#include "files/persalt_files.h"
#include "files/write_failure.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class AppendFile : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("append"); }
  void TearDown() override {
    FailAppendWritesForTesting(-1, 0);
    fs::remove_all(folder_);
  }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  std::string folder_;
};

TEST_F(AppendFile, CreatesAndAppends) {
  std::string cause;
  ASSERT_TRUE(AppendToRegularFile(File("OUT.TXT"), "one\r\n", &cause)) << cause;
  ASSERT_TRUE(AppendToRegularFile(File("OUT.TXT"), "two\r\n", &cause)) << cause;
  EXPECT_EQ(test::ReadWholeFile(File("OUT.TXT")), "one\r\ntwo\r\n");
  EXPECT_EQ(RegularFileSize(File("OUT.TXT")), 10u);
  EXPECT_FALSE(RegularFileSize(File("NONE.TXT")));
}

TEST_F(AppendFile, RefusesWhatIsNoRegularFileAtOnce) {
  ASSERT_EQ(::mkfifo(File("FIFO.TXT").c_str(), 0600), 0);
  fs::create_directory(File("DIR.TXT"));
  test::WriteWholeFile(File("TARGET.TXT"), "kept\r\n");
  fs::create_symlink(File("TARGET.TXT"), File("LINK.TXT"));
  const struct {
    const char* name;
    const char* cause;
  } cases[] = {{"FIFO.TXT", "not a regular file"},
               {"DIR.TXT", "a folder, not a file"},
               {"LINK.TXT", "not a regular file"},
               {"MISSING/OUT.TXT", "No such file or directory"}};
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    std::string cause;
    EXPECT_FALSE(AppendToRegularFile(File(c.name), "text\r\n", &cause)) << c.name;
    EXPECT_EQ(cause, c.cause) << c.name;
    // Opening the pipe for writing would wait for a reader forever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
  }
  EXPECT_EQ(test::ReadWholeFile(File("TARGET.TXT")), "kept\r\n");
}

TEST_F(AppendFile, AFullDiskLeavesTheFileAsItWas) {
  test::WriteWholeFile(File("OUT.TXT"), "before\r\n");
  const std::string text(400 * 20, 'x');
  // The disk fills after a quarter of the text.
  FailAppendWritesForTesting(2000, ENOSPC);
  std::string cause;
  EXPECT_FALSE(AppendToRegularFile(File("OUT.TXT"), text, &cause));
  EXPECT_EQ(cause, "No space left on device");
  EXPECT_EQ(test::ReadWholeFile(File("OUT.TXT")), "before\r\n");
  FailAppendWritesForTesting(-1, 0);
  EXPECT_TRUE(AppendToRegularFile(File("OUT.TXT"), text));
  EXPECT_EQ(test::ReadWholeFile(File("OUT.TXT")), "before\r\n" + text);
}

// The hand-over files that programs add a line to go through the same
// appender: a disk that fills up in the middle of the line leaves each file
// as it was, and the cause is kept for the message that names the file.
TEST_F(AppendFile, TheHandOverAppendsLeaveTheFileAsItWasOnAFullDisk) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> append;
    const char* appended;
  } cases[] = {
      {kCotrendingMatrixFile, [](const std::string& path) { return AppendCotrendingRank(path, 1); }, "1\r\n"},
      {kChosenCyclesFile, [](const std::string& path) { return AppendChosenCycle(path, 12); }, "12\r\n"},
  };
  const std::string before = "2,55,.55,0\r\n\"A\"\r\n\"B\"\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteWholeFile(File(c.name), before);
    FailAppendWritesForTesting(1, ENOSPC);
    EXPECT_FALSE(c.append(File(c.name)));
    EXPECT_EQ(test::ReadWholeFile(File(c.name)), before);
    EXPECT_EQ(WriteFailureCause(File(c.name)), "No space left on device");
    FailAppendWritesForTesting(-1, 0);
    EXPECT_TRUE(c.append(File(c.name)));
    EXPECT_EQ(test::ReadWholeFile(File(c.name)), before + c.appended);
  }
}

TEST_F(AppendFile, CutsBackToASizeOnlyWhenLonger) {
  test::WriteWholeFile(File("OUT.TXT"), "0123456789");
  EXPECT_TRUE(CutRegularFileBack(File("OUT.TXT"), 4));
  EXPECT_EQ(test::ReadWholeFile(File("OUT.TXT")), "0123");
  EXPECT_TRUE(CutRegularFileBack(File("OUT.TXT"), 10));
  EXPECT_EQ(test::ReadWholeFile(File("OUT.TXT")), "0123");
}

}  // namespace
}  // namespace tav
