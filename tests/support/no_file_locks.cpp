// Preloaded into a test driver: a file system that keeps no locks, as an
// NFS mount without its lock service answers every flock.
#include <sys/file.h>

#include <cerrno>

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}
