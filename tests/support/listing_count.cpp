// Preloaded into a program of the suite by the e2e tests: notes each listing
// it reads of a folder (every opendir, which the C library and
// std::filesystem both list a folder through), so that a test can tell how
// often a start reads a folder that on a slow network mount costs many
// round trips. Each listing adds a line with the folder, as the system
// resolves it, to the file that TAVOLIN_TEST_COUNT_LISTINGS names: at once,
// so that a program that ends without its static destructors is counted.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

extern "C" DIR* opendir(const char* name) {
  using Real = DIR* (*)(const char*);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "opendir"));
  const char* out = std::getenv("TAVOLIN_TEST_COUNT_LISTINGS");
  char resolved[PATH_MAX];
  if (out && *out && ::realpath(name, resolved)) {
    const std::string line = std::string(resolved) + "\n";
    const int fd = ::open(out, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t put = ::write(fd, line.data(), line.size());  // one write: whole lines
      ::close(fd);
    }
  }
  return real(name);
}
