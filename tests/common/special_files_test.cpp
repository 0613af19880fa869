// Session, list and data-set files that are not regular files, or far too
// large: a FIFO of the name must not make a program wait for a writer, a
// link to a device must not be read without end, and a huge session file is
// read only as far as its limit.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/dataset_files.h"
#include "common/folders.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "tests/support/read_into.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;
using test::WriteWholeFile;

class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = S();
    home_ = fs::current_path();
    root_ = test::MakeTempFolder("special");
    work_ = root_ + "/work";
    data_ = root_ + "/start/TAVOLIN.DAT";
    fs::create_directories(work_);
    fs::create_directories(data_);
    S().WorkFolder = work_;
    S().OwnWorkFolder = 1;
    S().TestRun = 0;
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(root_);
    S() = saved_;
  }
  // Runs op in a child that is stopped after a few seconds: a reader that
  // waits for ever fails the test instead of hanging the suite.
  static void ExpectReturnsPromptly(const std::string& what, const std::function<bool()>& op) {
    const pid_t pid = fork();
    if (pid == 0) {
      alarm(10);
      _exit(op() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFSIGNALED(status)) << what << ": still waiting after 10 s";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": read something from a special file";
  }

  Session saved_;
  fs::path home_;
  std::string root_, work_, data_;
};

TEST_F(SpecialFiles, FifosAndDevicesAreRefusedWithoutWaiting) {
  for (const char* name : {"STARTDIR", "Global.var", "ACTIVEMODULE.TXT", "FULLSIZE.TXT", "TOPLEFT.TXT", "HISTORY.TXT"})
    ASSERT_EQ(mkfifo((work_ + "/" + name).c_str(), 0644), 0) << name;
  ASSERT_EQ(mkfifo((data_ + "/INPUT1.RAN").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", data_ + "/INPUT2.RAN");

  for (const char* name :
       {"STARTDIR", "Global.var", "ACTIVEMODULE.TXT", "FULLSIZE.TXT", "TOPLEFT.TXT", "HISTORY.TXT"}) {
    const std::string path = work_ + "/" + name;
    ExpectReturnsPromptly(name, [&] {
      std::string line, bytes;
      return ReadListItems(path).empty() && !ReadFirstLine(path, line) && FileExists(path) == 0 &&
             !ReadFileContents(path, bytes);
    });
  }
  ExpectReturnsPromptly("the start-up sequence", [&] {
    ReadGlobalVar();
    EnterStartFolder();  // STARTDIR unreadable: the work folder
    if (S().StartFolder != work_ + "/") return false;
    // A FIFO holds no guard: it is replaced by this program's.
    return !ReadActiveModule().present && TakeActiveModule().result == GuardAttempt::Result::Taken &&
           ReadActiveModule().ours;
  });
  for (const char* name : {"INPUT1.RAN", "INPUT2.RAN"}) {
    const fs::path path = fs::path(data_) / name;
    ExpectReturnsPromptly(name, [&] {
      DataSetHeader h;
      Eigen::MatrixXd x;
      std::vector<std::string> names;
      std::string comment, bytes;
      int16_t obs = 1, var = 1;
      return !ReadInto(ReadDataSetHeader(path), h) && !ReadInto(ReadDataMatrix(path), x) &&
             !ReadInto(ReadVariableNames(path, 1), names) && !ReadInto(ReadComment(path), comment) &&
             !GetDataMatrixEntry(path, obs, var).ok() && ScanVariableRanges(path, 1, 1, 0).failure.has_value() &&
             !ReadFileContents(path, bytes) && ReadDataSetHeader(path).failure().cause == "not a regular file" &&
             ScanVariableRanges(path, 1, 1, 0).failure->cause == "not a regular file";
    });
  }
}

TEST_F(SpecialFiles, SessionFilesAreReadOnlyUpToTheirLimit) {
  // A session file far beyond anything the suite writes: its first items
  // are read, the rest is not.
  const std::string path = work_ + "/Global.var";
  std::string bytes = "3\r\n0\r\n";
  bytes += std::string(kSessionFileLimit, '7');
  bytes += "\r\n5\r\n";
  WriteWholeFile(path, bytes);
  const auto items = ReadListItems(path);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], "3");
  EXPECT_EQ(items[1], "0");
  EXPECT_EQ(items[2].size(), kSessionFileLimit - 6) << "cut at the limit";
  std::string read;
  ASSERT_TRUE(ReadRegularFile(path, read, kSessionFileLimit));
  EXPECT_EQ(read.size(), kSessionFileLimit);
}

}  // namespace
}  // namespace tav
