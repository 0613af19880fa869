/*
 * Reads and sets the modification time of regular files in whole seconds, following symbolic
 * links.
 */
#include "platform/update/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace tav::ui {

std::optional<std::time_t> LastWriteTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_mtim.tv_sec;
}

bool SetLastWriteTime(const std::string& path, std::time_t when) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The first slot is the access time, which UTIME_OMIT leaves alone; the second has no fraction.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace tav::ui
