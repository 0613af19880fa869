// Preloaded into a program of the suite by the e2e tests: a rename that
// fails with an I/O error, or the program's end at a rename, as a failing
// disk or a kill would bring them, without the program's own code taking
// part. Driven by the environment (tests/support/rename_faults.h):
//   TAVOLIN_TEST_KILL_AT_RENAME=k  the program ends at once (exit code
//                                  kKilledAtRename) at its k-th rename,
//                                  before the rename is made;
//   TAVOLIN_TEST_FAIL_RENAME=NAME  the first rename onto a file named NAME
//                                  fails with EIO.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/support/rename_faults.h"

namespace {

std::atomic<long> renames{0};
std::atomic<bool> failed{false};

// True when the rename onto to is to fail; ends the program at the k-th.
bool Intercepted(const char* to) {
  const long n = ++renames;
  if (const char* k = std::getenv(tav::test::kKillAtRenameVariable); k && std::atol(k) == n)
    _exit(tav::test::kKilledAtRename);
  const char* name = std::getenv(tav::test::kFailRenameVariable);
  if (!name || !*name || !to) return false;
  const char* slash = std::strrchr(to, '/');
  const char* base = slash ? slash + 1 : to;
  if (std::strcmp(base, name) != 0 || failed.exchange(true)) return false;
  errno = EIO;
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
}
