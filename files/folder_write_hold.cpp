#include "files/folder_write_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/process.h"

namespace tav {
namespace {

int OpenFolder(const std::filesystem::path& folder) {
  const std::filesystem::path p = folder.empty() ? std::filesystem::path(".") : folder;
  return ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int Lock(int fd, int operation) {
  int r = 0;
  do r = ::flock(fd, operation);
  while (r != 0 && errno == EINTR);
  return r;
}

// The commit locks this program holds, one a folder, with how many holds
// share each: a second lock of the same file would wait for the first. A
// child forked while one is held is another program: the lock is not its.
struct CommitLock {
  std::string key;
  pid_t pid = 0;
  int fd = -1;
  int holds = 0;
  std::filesystem::path path;
};
std::mutex& CommitLocksMutex() {
  static std::mutex m;
  return m;
}
std::vector<CommitLock>& CommitLocks() {
  static std::vector<CommitLock> locks;
  return locks;
}
std::chrono::milliseconds& CommitHoldWait() {
  static std::chrono::milliseconds wait{5000};
  return wait;
}

// The folder as the system knows it, whatever path leads there.
std::string FolderKey(const std::filesystem::path& folder) {
  struct stat st {};
  const std::filesystem::path p = folder.empty() ? std::filesystem::path(".") : folder;
  if (::stat(p.c_str(), &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// What the holder wrote in the lock file: its process, named when it can be.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  if (got > 0) std::from_chars(text, text + got, pid);
  if (pid <= 0) return "another program";
  std::string name = ui::ProcessProgramName(pid);
  if (name.empty()) name = ui::ProcessName(pid);
  return (name.empty() ? std::string() : name + ", ") + "process " + std::to_string(pid);
}

}  // namespace

FolderWriteHold::FolderWriteHold(const std::filesystem::path& folder) : fd_(OpenFolder(folder)) {
  if (fd_ >= 0 && Lock(fd_, LOCK_SH) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderWriteHold::~FolderWriteHold() {
  if (fd_ >= 0) ::close(fd_);
}

FolderClearHold::FolderClearHold(const std::filesystem::path& folder) : fd_(OpenFolder(folder)) {
  if (fd_ >= 0 && Lock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderClearHold::~FolderClearHold() {
  if (fd_ >= 0) ::close(fd_);
}

FolderCommitHold::FolderCommitHold(const std::filesystem::path& folder, bool wait)
    : folder_(folder), key_(FolderKey(folder)) {
  if (key_.empty()) return;  // no folder: the writing fails as it would have
  const std::lock_guard guard(CommitLocksMutex());
  for (CommitLock& l : CommitLocks()) {
    if (l.key == key_ && l.pid == ::getpid()) {
      ++l.holds;
      return;
    }
  }
  const std::filesystem::path path = (folder.empty() ? std::filesystem::path(".") : folder) / kCommitLockFile;
  const auto until = std::chrono::steady_clock::now() + (wait ? CommitHoldWait() : std::chrono::milliseconds(0));
  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // another user's
    if (fd < 0) {
      key_.clear();  // nowhere to keep a lock: a folder that cannot be written
      return;
    }
    while (Lock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
        if (errno == EWOULDBLOCK) holder_ = HolderOf(fd);
        ::close(fd);
        key_.clear();
        return;
      }
      ::usleep(10000);
    }
    // The last holder takes the file away as it lets go: a lock taken on a
    // file no longer there holds nothing, and is taken again on the new one.
    struct stat locked {};
    struct stat there {};
    if (::fstat(fd, &locked) == 0 && ::lstat(path.c_str(), &there) == 0 && locked.st_dev == there.st_dev &&
        locked.st_ino == there.st_ino) {
      // Who holds it, for a program that finds it held; where that cannot
      // be written (another user's lock file) the holder goes unnamed.
      if (::ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t put = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
      CommitLocks().push_back({key_, ::getpid(), fd, 1, path});
      return;
    }
    ::close(fd);
  }
}

FolderCommitHold::~FolderCommitHold() {
  if (key_.empty()) return;
  const std::lock_guard guard(CommitLocksMutex());
  auto& locks = CommitLocks();
  for (auto it = locks.begin(); it != locks.end(); ++it) {
    if (it->key != key_ || it->pid != ::getpid()) continue;
    if (--it->holds == 0) {
      // Taken away while still held, so that no commit leaves a file behind
      // (one that cannot be, another user's, stays and serves as well).
      ::unlink(it->path.c_str());
      ::close(it->fd);  // the lock goes with the file
      locks.erase(it);
    }
    return;
  }
}

std::string FolderCommitHold::busyCause() const {
  return folder_.string() + " is being written by another program (" + holder_ + ")";
}

void RemoveStaleCommitLock(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(folder / kCommitLockFile, ec))) return;
  const FolderCommitHold hold(folder, /*wait=*/false);  // letting go takes it away
}

void SetCommitHoldWait(std::chrono::milliseconds wait) { CommitHoldWait() = wait; }

}  // namespace tav
