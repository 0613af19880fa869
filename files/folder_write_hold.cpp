#include "files/folder_write_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace tav
