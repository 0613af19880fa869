// Preloaded into a program by bench/work_folder_calls.sh: every call of the
// C library that goes to the file system for a path under one folder (or
// for a file opened there) waits, as on a network mount where each is a
// round trip. TAVOLIN_BENCH_SLOW_FOLDER names the folder,
// TAVOLIN_BENCH_SLOW_MS the wait of a call (100 by default). Calls that stay
// in this computer (fcntl on an open file) do not wait.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Descriptors of 4096 and above fall outside the table: Mark leaves them out and SlowFd answers
// false, so calls on them go ahead without a wait.
constexpr int kMostFds = 4096;
// The opening calls write these marks and the calls on a descriptor read them, possibly from
// different threads, hence the atomics. Being static, they start as false.
std::atomic<bool> slowFd[kMostFds];

// The environment is read at the first call and the pointer kept. An unset or empty variable gives
// nullptr, which makes Slow answer false for every path.
const char* Folder() {
  static const char* folder = std::getenv("TAVOLIN_BENCH_SLOW_FOLDER");
  return folder && *folder ? folder : nullptr;
}

void Wait() {
  static const long ms = [] {
    const char* v = std::getenv("TAVOLIN_BENCH_SLOW_MS");
    return v && *v ? std::atol(v) : 100L;
  }();
  // The nanoseconds must stay below one second, so whole seconds are split off: 1500 ms becomes 1
  // s and 500000000 ns.
  const timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// Whether path (absolute, or relative to the current folder) lies in the folder.
bool Slow(const char* path) {
  // The comparison is of text: links and ".." are not resolved, so the folder must be given as an
  // absolute path without a closing slash, spelled as the program spells its paths.
  const char* folder = Folder();
  if (!folder || !path) return false;
  char whole[4096];
  if (path[0] != '/') {
    if (!getcwd(whole, sizeof whole)) return false;
    // The sizes passed to strncat leave room for the closing null, so a path too long for the
    // buffer is cut instead of running past it.
    std::strncat(whole, "/", sizeof whole - std::strlen(whole) - 1);
    std::strncat(whole, path, sizeof whole - std::strlen(whole) - 1);
    path = whole;
  }
  const size_t n = std::strlen(folder);
  // The character after the match must end a name: with the folder /mnt/a, /mnt/a and /mnt/a/x are
  // slow, but /mnt/ab is not. path[n] is read after the first n characters have matched, so it
  // lies within the string.
  return std::strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

bool SlowFd(int fd) { return fd >= 0 && fd < kMostFds && slowFd[fd].load(); }
// A failed open may hand in its -1 unchecked, as the range test drops it.
void Mark(int fd, bool slow) {
  if (fd >= 0 && fd < kMostFds) slowFd[fd].store(slow);
}

// RTLD_NEXT finds the next definition after this library's own; calling the function by its plain
// name would enter the wrapper again without end. Each caller keeps the pointer in a static, so
// the lookup is done once.
template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static const auto real = Real<int (*)(const char*, int, ...)>("open");
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
  va_end(ap);
  const bool slow = Slow(path);
  if (slow) Wait();
  const int fd = real(path, flags, mode);
  // The mark is stored when false too, so a reused number does not keep the mark of an earlier
  // file.
  Mark(fd, slow);
  return fd;
}
int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
  va_end(ap);
  // This goes through the wrapper above, which does the one wait and the marking.
  return open(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
  va_end(ap);
  // A relative path takes the mark of its folder's descriptor, so slowness passes down from folder
  // to file without the full path being known. An absolute path makes the descriptor irrelevant.
  const bool slow = (dir == AT_FDCWD || path[0] == '/') ? Slow(path) : SlowFd(dir);
  if (slow) Wait();
  const int fd = real(dir, path, flags, mode);
  Mark(fd, slow);
  return fd;
}
int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
  va_end(ap);
  return openat(dir, path, flags, mode);
}
FILE* fopen(const char* path, const char* how) {
  static const auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
  const bool slow = Slow(path);
  if (slow) Wait();
  FILE* f = real(path, how);
  // The stream's descriptor is marked so that direct calls on it, such as fstat or fsync, wait as
  // well.
  if (f) Mark(fileno(f), slow);
  return f;
}
FILE* fopen64(const char* path, const char* how) { return fopen(path, how); }
DIR* opendir(const char* path) {
  static const auto real = Real<DIR* (*)(const char*)>("opendir");
  const bool slow = Slow(path);
  if (slow) Wait();
  DIR* d = real(path);
  // With the mark on the folder's descriptor, later openat, fstatat or unlinkat calls relative to
  // it wait.
  if (d) Mark(dirfd(d), slow);
  return d;
}
int close(int fd) {
  static const auto real = Real<int (*)(int)>("close");
  if (SlowFd(fd)) Wait();
  // The mark goes before the real close: once the number is free, another thread's open may
  // receive it, and clearing afterwards could wipe that new mark.
  Mark(fd, false);
  return real(fd);
}

// params serves both as the wrapper's parameter list and as the type of the pointer looked up, so
// it must match the C library's declaration exactly.
#define TAVOLIN_SLOW_PATH_CALL(name, params, args, path) \
  int name params {                                      \
    static const auto real = Real<int(*) params>(#name); \
    if (Slow(path)) Wait();                              \
    return real args;                                    \
  }
TAVOLIN_SLOW_PATH_CALL(stat, (const char* p, struct stat* s), (p, s), p)
TAVOLIN_SLOW_PATH_CALL(lstat, (const char* p, struct stat* s), (p, s), p)
TAVOLIN_SLOW_PATH_CALL(stat64, (const char* p, struct stat64* s), (p, s), p)
TAVOLIN_SLOW_PATH_CALL(lstat64, (const char* p, struct stat64* s), (p, s), p)
TAVOLIN_SLOW_PATH_CALL(access, (const char* p, int m), (p, m), p)
TAVOLIN_SLOW_PATH_CALL(mkdir, (const char* p, mode_t m), (p, m), p)
TAVOLIN_SLOW_PATH_CALL(rmdir, (const char* p), (p), p)
TAVOLIN_SLOW_PATH_CALL(unlink, (const char* p), (p), p)
TAVOLIN_SLOW_PATH_CALL(rename, (const char* a, const char* b), (a, b), a)
#undef TAVOLIN_SLOW_PATH_CALL

// The calls that name a file by a folder's descriptor and a path in it, or
// by the descriptor alone (an empty path).
namespace {
bool SlowAt(int dir, const char* path) {
  // Descriptor 7 with "a.txt" is judged by the mark of 7, with "/tmp/a" by the path alone. A null
  // or empty path falls to the descriptor; with AT_FDCWD, which is negative, SlowFd then answers
  // false.
  return (dir == AT_FDCWD || (path && path[0] == '/')) && path && *path ? Slow(path) : SlowFd(dir);
}
}  // namespace
// The body uses d and p by name, so each parameter list must call the folder's descriptor and the
// path so.
#define TAVOLIN_SLOW_AT_CALL(name, params, args)         \
  int name params {                                      \
    static const auto real = Real<int(*) params>(#name); \
    if (SlowAt(d, p)) Wait();                            \
    return real args;                                    \
  }
// Flags and buffer stand in a different order in statx and fstatat, which is why args is spelled
// out for each call.
TAVOLIN_SLOW_AT_CALL(statx, (int d, const char* p, int f, unsigned m, struct statx* s), (d, p, f, m, s))
TAVOLIN_SLOW_AT_CALL(fstatat, (int d, const char* p, struct stat* s, int f), (d, p, s, f))
TAVOLIN_SLOW_AT_CALL(fstatat64, (int d, const char* p, struct stat64* s, int f), (d, p, s, f))
TAVOLIN_SLOW_AT_CALL(unlinkat, (int d, const char* p, int f), (d, p, f))
TAVOLIN_SLOW_AT_CALL(mkdirat, (int d, const char* p, mode_t m), (d, p, m))
#undef TAVOLIN_SLOW_AT_CALL

#define TAVOLIN_SLOW_FD_CALL(type, name, params, args)    \
  type name params {                                      \
    static const auto real = Real<type(*) params>(#name); \
    if (SlowFd(fd)) Wait();                               \
    return real args;                                     \
  }
TAVOLIN_SLOW_FD_CALL(ssize_t, read, (int fd, void* b, size_t n), (fd, b, n))
TAVOLIN_SLOW_FD_CALL(ssize_t, pread, (int fd, void* b, size_t n, off_t o), (fd, b, n, o))
TAVOLIN_SLOW_FD_CALL(ssize_t, pread64, (int fd, void* b, size_t n, off64_t o), (fd, b, n, o))
TAVOLIN_SLOW_FD_CALL(ssize_t, write, (int fd, const void* b, size_t n), (fd, b, n))
TAVOLIN_SLOW_FD_CALL(int, fstat, (int fd, struct stat* s), (fd, s))
TAVOLIN_SLOW_FD_CALL(int, fstat64, (int fd, struct stat64* s), (fd, s))
TAVOLIN_SLOW_FD_CALL(int, flock, (int fd, int op), (fd, op))
TAVOLIN_SLOW_FD_CALL(int, fsync, (int fd), (fd))
#undef TAVOLIN_SLOW_FD_CALL

}  // extern "C"
