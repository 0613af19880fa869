#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>

#include "files/commit_journal.h"
#include "platform/process.h"

namespace tav {

std::string ErrorText(int errorNumber) { return std::generic_category().message(errorNumber); }

std::string CauseSuffix(const std::string& cause) { return cause.empty() ? std::string() : " (" + cause + ")"; }

std::string UpperFileName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

namespace {
OpenFaultInjector& OpenInjector() {
  static OpenFaultInjector injector;
  return injector;
}
}  // namespace

void SetOpenFaultInjector(OpenFaultInjector injector) { OpenInjector() = std::move(injector); }

namespace {
// Why another user's file of a shared folder cannot be read, for the user
// who is refused: whose it is, so that they know whom to ask.
std::string MadePrivateBy(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid() || (st.st_mode & S_IROTH) != 0) return {};
  return ": the file belongs to " + ui::UserName(st.st_uid) + ", who has made it private";
}
}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path) {
  // Non-blocking, so that opening a FIFO does not wait for its writer; the
  // kind of file is then checked on what was opened, not on the name. A
  // file that a pending commit of its folder replaces is read as the
  // commit leaves it.
  const std::filesystem::path file = JournaledFileToRead(path);
  const int injected = OpenInjector() ? OpenInjector()(file) : 0;
  const int fd =
      injected != 0 ? (errno = injected, -1) : ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    openError_ = errno;
    cause_ = ErrorText(openError_);
    if (openError_ == EACCES) cause_ += MadePrivateBy(file);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    cause_ = ErrorText(errno);
    ::close(fd);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    cause_ = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    ::close(fd);
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  size_ = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t RegularFile::ReadAt(uint64_t offset, std::size_t count, char* dst) {
  if (fd_ < 0) return 0;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, dst + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError_ = errno;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t RegularFile::ReadOnceAt(uint64_t offset, std::size_t count, char* dst) {
  if (fd_ < 0) return 0;
  for (;;) {
    const ssize_t n = ::pread(fd_, dst, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError_ = errno;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit, std::string* cause) {
  RegularFile file(path);
  if (!file.ok()) {
    if (cause) *cause = file.cause();
    return false;
  }
  // The size at the open is a first guess: a file that grows meanwhile is
  // read on, up to the limit.
  std::string out;
  const auto size = static_cast<std::size_t>(std::min<uint64_t>(file.size(), limit));
  std::size_t ask = size;
  // Room for the look past the end too, so that a large file is not copied
  // once more when the string grows for it.
  out.reserve(ask + 64 * 1024);
  if (size < limit) {
    // A byte more than the file holds is asked for at once: a file still of
    // its size is then read, and its end seen, in one call, where a look
    // past the end would be a round trip more on a network share.
    out.resize(size + 1);
    const std::size_t got = file.ReadOnceAt(0, size + 1, out.data());
    out.resize(got);
    if (file.readError() != 0) {
      if (cause) *cause = ErrorText(file.readError());
      return false;
    }
    if (got == size) {
      bytes = std::move(out);
      return true;
    }
    // Cut meanwhile or grown: read on, as far as it goes.
    ask = got < size ? size - got : std::min<std::size_t>(limit - got, 64 * 1024);
  }
  while (true) {
    const std::size_t have = out.size();
    out.resize(have + ask);
    const std::size_t got = file.ReadAt(have, ask, out.data() + have);
    out.resize(have + got);
    if (file.readError() != 0) {
      if (cause) *cause = ErrorText(file.readError());
      return false;
    }
    if (got < ask || out.size() >= limit) break;
    ask = std::min<std::size_t>(limit - out.size(), 64 * 1024);
  }
  bytes = std::move(out);
  return true;
}

}  // namespace tav
