// Preloaded into a program of the suite by the e2e tests: a rename, an open
// for reading or a write that fails with an I/O error, or the program's end
// at a rename, as a failing disk or a kill would bring them, without the
// program's own code taking part. Driven by the environment
// (tests/support/rename_faults.h):
//   TAVOLIN_TEST_KILL_AT_RENAME=k  the program ends at once (exit code
//                                  kKilledAtRename) at its k-th rename,
//                                  before the rename is made;
//   TAVOLIN_TEST_FAIL_RENAME=NAME  the first rename onto a file named NAME
//                                  fails with EIO;
//   TAVOLIN_TEST_FAIL_READ=NAME    every open of a file named NAME for
//                                  reading only fails with EIO;
//   TAVOLIN_TEST_FAIL_WRITE=NAME   the first write into a file named NAME
//                                  fails with EIO;
//   TAVOLIN_TEST_NO_ROOM=NAME:...  every write into a file of one of the
//                                  names fails with ENOSPC, as on a full
//                                  disk (the open still makes the file);
//   TAVOLIN_TEST_READ_ONLY=FOLDER  a folder made, or a file opened for
//                                  writing, in FOLDER or below fails with
//                                  EROFS.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/rename_faults.h"

namespace {

// The last part of a path.
const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

std::atomic<long> renames{0};
std::atomic<bool> failed{false};

// True when the rename onto to is to fail; ends the program at the k-th.
bool Intercepted(const char* to) {
  const long n = ++renames;
  if (const char* k = std::getenv(tav::test::kKillAtRenameVariable); k && std::atol(k) == n)
    _exit(tav::test::kKilledAtRename);
  const char* name = std::getenv(tav::test::kFailRenameVariable);
  if (!name || !*name || !to) return false;
  if (std::strcmp(BaseName(to), name) != 0 || failed.exchange(true)) return false;
  errno = EIO;
  return true;
}

// True when an open of path with these flags is to fail.
bool ReadRefused(const char* path, int flags) {
  const char* name = std::getenv(tav::test::kFailReadVariable);
  if (!name || !*name || !path || (flags & O_ACCMODE) != O_RDONLY || std::strcmp(BaseName(path), name) != 0)
    return false;
  errno = EIO;
  return true;
}

std::atomic<bool> writeFailed{false};

// The file that fd is open on; empty when it cannot be told.
std::string PathOf(int fd) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// True when this write into fd is to fail: the first into a file of the name.
bool WriteRefused(int fd) {
  const char* name = std::getenv(tav::test::kFailWriteVariable);
  if (!name || !*name || writeFailed.load()) return false;
  const std::string path = PathOf(fd);
  if (path.empty() || std::strcmp(BaseName(path.c_str()), name) != 0 || writeFailed.exchange(true)) return false;
  errno = EIO;
  return true;
}

// True when a write into fd meets a full disk: a file of one of the names.
bool NoRoom(int fd) {
  const char* names = std::getenv(tav::test::kNoRoomVariable);
  if (!names || !*names) return false;
  const std::string path = PathOf(fd);
  if (path.empty()) return false;
  const std::string name = BaseName(path.c_str());
  const std::string list = std::string(":") + names + ":";
  if (list.find(":" + name + ":") == std::string::npos) return false;
  errno = ENOSPC;
  return true;
}

// True when path is in the read-only folder or below.
bool ReadOnly(const char* path) {
  const char* folder = std::getenv(tav::test::kReadOnlyVariable);
  if (!folder || !*folder || !path) return false;
  const size_t n = std::strlen(folder);
  if (std::strncmp(path, folder, n) != 0 || (path[n] != '/' && path[n] != '\0')) return false;
  errno = EROFS;
  return true;
}

template <typename F>
F Next(const char* symbol) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  if (Intercepted(to)) return -1;
  return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  if (Intercepted(to)) return -1;
  return next(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  if (Intercepted(to)) return -1;
  return next(fromDir, from, toDir, to, flags);
}

// The suite's readers open through open (on 64-bit Linux it takes large files
// itself, so open64 is not called).
int open(const char* path, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (ReadRefused(path, flags)) return -1;
  if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0 && ReadOnly(path)) return -1;
  return next(path, flags, mode);
}

int mkdir(const char* path, mode_t mode) {
  static const auto next = Next<int (*)(const char*, mode_t)>("mkdir");
  if (ReadOnly(path)) return -1;
  return next(path, mode);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (WriteRefused(fd) || NoRoom(fd)) return -1;
  return next(fd, bytes, count);
}
}
