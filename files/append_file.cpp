#include "files/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/regular_file.h"
#include "files/write_failure.h"

namespace tav {
namespace {

int64_t gBytesBeforeFailure = -1;
int gFailureError = 0;

// One write as the system does it, or the failure a test asked for.
ssize_t WriteSome(int fd, const char* data, std::size_t count) {
  if (gBytesBeforeFailure >= 0) {
    if (gBytesBeforeFailure == 0) {
      errno = gFailureError;
      return -1;
    }
    if (count > static_cast<uint64_t>(gBytesBeforeFailure)) count = static_cast<std::size_t>(gBytesBeforeFailure);
    const ssize_t n = ::write(fd, data, count);
    if (n > 0) gBytesBeforeFailure -= n;
    return n;
  }
  return ::write(fd, data, count);
}

// Opens a regular file for writing without waiting on a FIFO and without
// following a link in the last place of the path; -1 with cause otherwise.
int OpenRegularForWriting(const std::filesystem::path& path, int flags, std::string* cause) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    const int error = errno;
    if (cause) {
      // A FIFO without a reader refuses a non-blocking open with ENXIO; a
      // link refused by O_NOFOLLOW gives ELOOP: neither says what is wrong.
      struct stat st {};
      if ((error == ENXIO || error == ELOOP) && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        *cause = "not a regular file";
      else
        *cause = error == EISDIR ? "a folder, not a file" : ErrorText(error);
    }
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (cause) *cause = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    ::close(fd);
    return -1;
  }
  const int current = ::fcntl(fd, F_GETFL);
  if (current >= 0) ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void FailAppendWritesForTesting(int64_t bytesBeforeFailure, int errorNumber) {
  gBytesBeforeFailure = bytesBeforeFailure;
  gFailureError = errorNumber;
}

namespace {

bool AppendUnnoted(const std::filesystem::path& path, std::string_view bytes, std::string* cause) {
  const int fd = OpenRegularForWriting(path, O_APPEND | O_CREAT, cause);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    if (cause) *cause = ErrorText(errno);
    ::close(fd);
    return false;
  }
  const off_t before = st.st_size;
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (error != 0) {
    // Half an append is taken back, so that the file holds what it held.
    if (::ftruncate(fd, before) != 0) {
      // Nothing more can be done: the part written stays.
    }
    ::close(fd);
  } else if (::close(fd) != 0) {
    // A failed close may be the first report of a full disk.
    error = errno;
    // Already failing: the cut is as far as anything can go.
    CutRegularFileBack(path, static_cast<uint64_t>(before));
  } else {
    return true;
  }
  if (cause) *cause = ErrorText(error);
  return false;
}

}  // namespace

bool AppendToRegularFile(const std::filesystem::path& path, std::string_view bytes, std::string* cause) {
  std::string why;
  const bool written = AppendUnnoted(path, bytes, &why);
  NoteWriteOutcome(path, written, why);
  if (!written && cause) *cause = why;
  return written;
}

std::optional<uint64_t> RegularFileSize(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool CutRegularFileBack(const std::filesystem::path& path, uint64_t size) {
  const int fd = OpenRegularForWriting(path, 0, nullptr);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && static_cast<uint64_t>(st.st_size) > size) ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return ok;
}

}  // namespace tav
