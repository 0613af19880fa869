#pragma once
// Reading files that a user, another program or an accident may have put in
// place of the suite's own: only a regular file is read. A FIFO would make a
// plain open wait for a writer for ever and a device (a link to /dev/zero)
// never ends, so a file of any other kind is refused at once. Session and
// list files are also read only up to a limit, so that a huge file of that
// name cannot take the program's memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tav {

// The most that is read of a session or list file (STARTDIR, Global.var,
// ACTIVEMODULE.TXT, HISTORY.TXT, ...): far more than any of them holds.
inline constexpr std::size_t kSessionFileLimit = std::size_t{1} << 20;

// A regular file open for reading; closed with the object.
class RegularFile {
 public:
  explicit RegularFile(const std::filesystem::path& path);
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  bool ok() const { return fd_ >= 0; }
  // Why the file could not be opened ("No such file or directory", "not a
  // regular file"); empty when it is open.
  const std::string& cause() const { return cause_; }
  // The error number of a failed open (ENOENT); 0 when it is open or was
  // refused for its kind.
  int openError() const { return openError_; }
  // The size when it was opened.
  uint64_t size() const { return size_; }
  // Up to count bytes from offset into dst; the number of bytes read (short
  // at the end of the file or on a read error).
  std::size_t ReadAt(uint64_t offset, std::size_t count, char* dst);
  // What one read of the system gives from offset, up to count bytes (less
  // only at the file's end, as a regular file's read gives it).
  std::size_t ReadOnceAt(uint64_t offset, std::size_t count, char* dst);
  // The error number of the last failed read; 0 when none failed.
  int readError() const { return readError_; }

 private:
  int readError_ = 0;
  int openError_ = 0;
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string cause_;
};

// The bytes of a regular file, at most limit of them (the rest is not read).
// False, with cause telling why when given, when it cannot be opened or read.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit,
                     std::string* cause = nullptr);

// Tests: an error number for an open of path to fail with, as if the
// system had answered it (0: the file is opened). Empty: no injection.
using OpenFaultInjector = std::function<int(const std::filesystem::path& path)>;
void SetOpenFaultInjector(OpenFaultInjector injector);

// The text of an error number as the system gives it ("No space left on
// device"), for the cause that messages name.
std::string ErrorText(int errorNumber);
// " (cause)", or nothing for an empty cause: what a message appends.
std::string CauseSuffix(const std::string& cause);

// A file's name in capitals: names are compared case-blind, as the folders
// the suite reads were once named on a case-blind disk.
std::string UpperFileName(std::string name);

}  // namespace tav
