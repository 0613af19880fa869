// Preloaded into a test driver: a file system that keeps no locks, as an
// NFS mount without its lock service answers every flock. Two more ways of
// a network share, driven by the environment:
//   TAVOLIN_TEST_SLOW_RENAME_MS=n   every rename takes n milliseconds, as
//                                   its round trips to a slow share do;
//   TAVOLIN_TEST_BUSY_RENAME=NAME   a rename onto an existing file named
//                                   NAME is refused with EBUSY, as a share
//                                   refuses it while another program has
//                                   the file open.
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}

extern "C" int rename(const char* from, const char* to) {
  using Real = int (*)(const char*, const char*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "rename"));
  if (const char* ms = std::getenv("TAVOLIN_TEST_SLOW_RENAME_MS"); ms && *ms) ::usleep(1000 * std::atoi(ms));
  if (const char* busy = std::getenv("TAVOLIN_TEST_BUSY_RENAME"); busy && *busy && to) {
    const char* slash = std::strrchr(to, '/');
    struct stat st {};
    if (std::strcmp(slash ? slash + 1 : to, busy) == 0 && ::lstat(to, &st) == 0) {
      errno = EBUSY;
      return -1;
    }
  }
  return real(from, to);
}
