#pragma once
// The FUSE file system of tests/support/coarse_clock_fs.cpp mounted over a
// folder of its own while the object lives: a share's whole-second times
// from a clock that runs behind (or, given a negative count, ahead of) this
// computer's, and, as options ask, no locks, no links and a delay a call.
// mounted() is false, with why, where it cannot be mounted (built without
// libfuse3, no /dev/fuse): the tests that need it skip.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tests/support/run_program.h"

namespace tav::test {

struct ShareOptions {
  bool noLocks = false;
  bool noLinks = false;
  bool noReplaceRenames = false;  // RENAME_NOREPLACE done, not refused
  int delayMs = 0;
};

class CoarseClockMount {
 public:
  explicit CoarseClockMount(int behindSeconds, const ShareOptions& options = {})
      : root_(MakeTempFolder("coarse_clock")) {
#ifndef TAVOLIN_COARSE_CLOCK_FS
    why_ = "built without libfuse3";
    (void)behindSeconds;
    (void)options;
#else
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      why_ = "no /dev/fuse here";
      return;
    }
    // It may be given the device number of a mount gone before it, and
    // with it what this program learned of that one's clock.
    ui::ForgetFileSystemClocks();
    std::filesystem::create_directories(root_ + "/backing");
    std::filesystem::create_directories(mount());
    std::vector<std::string> args = {"coarse_clock_fs", root_ + "/backing", mount(), std::to_string(behindSeconds),
                                     listings()};
    if (options.noLocks) args.push_back("--no-locks");
    if (options.noLinks) args.push_back("--no-links");
    if (options.noReplaceRenames) args.push_back("--no-replace-renames");
    if (options.delayMs > 0) args.push_back("--delay-ms=" + std::to_string(options.delayMs));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      ::execv(TAVOLIN_COARSE_CLOCK_FS, argv.data());
      _exit(127);
    }
    struct stat outer {};
    ::stat(root_.c_str(), &outer);
    for (int i = 0; i < 300; ++i) {
      struct stat inner {};
      if (::stat(mount().c_str(), &inner) == 0 && inner.st_dev != outer.st_dev) return;
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    why_ = "the FUSE file system could not be mounted here";
#endif
  }
  ~CoarseClockMount() {
    if (pid_ > 0) {
      if (::umount2(mount().c_str(), MNT_DETACH) != 0) {
        const std::string command = "fusermount3 -u -z '" + mount() + "' 2>/dev/null";
        [[maybe_unused]] const int rc = std::system(command.c_str());
      }
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  CoarseClockMount(const CoarseClockMount&) = delete;
  CoarseClockMount& operator=(const CoarseClockMount&) = delete;
  bool mounted() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  std::string mount() const { return root_ + "/share"; }
  // The same folder on the local disk, under the file system.
  std::string backing() const { return root_ + "/backing"; }
  // How often a folder of the mount has been listed.
  long listingsRead() const {
    const std::string text = ReadWholeFile(listings());
    return std::count(text.begin(), text.end(), '\n');
  }

 private:
  std::string listings() const { return root_ + "/listings"; }
  std::string root_;
  std::string why_;
  pid_t pid_ = -1;
};

}  // namespace tav::test
