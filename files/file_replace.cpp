#include "files/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "files/folder_write_hold.h"
#include "files/regular_file.h"
#include "files/write_failure.h"
#include "platform/files.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

// The new file under construction; removed unless it was renamed into place,
// whatever way the writer leaves (an exception from onWritten included).
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!path_.empty() && !committed_) ui::RemovePath(path_.string());
  }

  // A fresh name beside target. Hidden, and ending in .tmp so that the
  // session clean-up takes it away should the program die while writing.
  bool Create(const fs::path& target, int& error) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 32; ++attempt) {
      char suffix[20];
      std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
      fs::path candidate = target.parent_path() / ("." + target.filename().string() + suffix);
      // "x": never take over a file that happens to carry the name.
      const bool made = ui::ChangeFolder(candidate.parent_path().string(), {candidate.filename().string()}, {}, [&] {
        file_ = std::fopen(candidate.c_str(), "wbx");
        return file_ != nullptr;
      });
      if (made) {
        path_ = std::move(candidate);
        return true;
      }
      if (errno != EEXIST) {
        error = errno;
        return false;
      }
    }
    error = EEXIST;
    return false;
  }

  bool Write(std::string_view bytes, const std::function<void(std::size_t)>& onWritten, int& error,
             bool toDisk = true) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t block = std::min(kBlockBytes, bytes.size() - done);
      if (!Append(bytes.substr(done, block), onWritten, error)) return false;
      done += block;
    }
    return Sync(error, toDisk);
  }

  bool Append(std::string_view block, const std::function<void(std::size_t)>& onWritten, int& error) {
    errno = 0;
    if (std::fwrite(block.data(), 1, block.size(), file_) != block.size()) {
      error = errno != 0 ? errno : EIO;
      return false;
    }
    written_ += block.size();
    if (onWritten) onWritten(written_);
    return true;
  }

  // On the disk before the rename, or a crash could leave the new name on
  // an empty file. A full disk often shows only here. toDisk false only
  // flushes the buffer (files nobody keeps past the session).
  bool Sync(int& error, bool toDisk = true) {
    errno = 0;
    if (std::fflush(file_) != 0 || (toDisk && ::fsync(::fileno(file_)) != 0)) {
      error = errno != 0 ? errno : EIO;
      return false;
    }
    return true;
  }

  bool Close(int& error) {
    errno = 0;
    const bool ok = std::fclose(file_) == 0;
    if (!ok) error = errno != 0 ? errno : EIO;
    file_ = nullptr;
    return ok;
  }

  const fs::path& path() const { return path_; }
  void Commit() { committed_ = true; }

 private:
  std::FILE* file_ = nullptr;
  fs::path path_;
  std::size_t written_ = 0;
  bool committed_ = false;
};

bool CanWriteExisting(const fs::path& target, int& error) {
  std::FILE* probe = std::fopen(target.c_str(), "r+b");
  if (probe == nullptr) {
    error = errno;
    return false;
  }
  std::fclose(probe);
  return true;
}

// The name TempFile gives: "." + target name + "." + 8 hex digits + ".tmp".
bool IsTempFileName(const std::string& name) {
  constexpr std::size_t kTail = 1 + 8 + 4;  // ".xxxxxxxx.tmp"
  if (name.size() < 1 + 1 + kTail || name.front() != '.') return false;
  const std::string tail = name.substr(name.size() - kTail);
  if (tail.front() != '.' || tail.compare(9, 4, ".tmp") != 0) return false;
  for (std::size_t i = 1; i <= 8; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(tail[i]))) return false;
  return true;
}

// Whether path is a regular file of exactly these bytes; false for a file
// larger than the compare limit, which is not read.
bool HoldsBytes(const fs::path& path, std::string_view bytes) {
  if (bytes.size() > kUnchangedCompareLimit) return false;
  RegularFile file(path);
  if (!file.ok() || file.size() != bytes.size()) return false;
  std::string held(bytes.size(), '\0');
  return file.ReadAt(0, held.size(), held.data()) == held.size() && held == bytes;
}

// Why a write failed, for a cause the caller asked for.
bool Fail(std::string* cause, const std::string& why) {
  if (cause) *cause = why;
  return false;
}

// The replacement around a writer that fills the new file; the writer sets
// error to the error number of a failed write.
// unchanged, when given, is the whole contents: a target that holds them
// already is not written. Nothing of it is then at stake: the old file stays
// as whole, and as far on the disk, as it was.
bool ReplaceWithUnnoted(const fs::path& target, const std::function<bool(TempFile&, int&)>& write, std::string* cause,
                        const std::string_view* unchanged) {
  auto fail = [cause](const std::string& why) { return Fail(cause, why); };
  try {
    std::error_code ec;
    fs::path dest = target;
    if (fs::is_symlink(dest, ec)) {
      dest = fs::canonical(dest, ec);
      if (ec) return fail(ec.message());
    }
    const fs::file_status old = fs::status(dest, ec);
    const bool exists = fs::exists(old);
    int error = 0;
    if (exists && !fs::is_regular_file(old)) return fail("not a regular file");
    if (exists && !CanWriteExisting(dest, error)) return fail(ErrorText(error));
    if (exists && unchanged && HoldsBytes(dest, *unchanged)) return true;

    const FolderWriteHold writing(dest.parent_path());
    if (!writing.refusal().empty()) return fail(writing.refusal());
    TempFile temp;
    if (!temp.Create(dest, error)) return fail(ErrorText(error));
    error = 0;
    if (!write(temp, error) || !temp.Close(error))
      return fail(error != 0 ? ErrorText(error) : std::string("the contents could not be made"));
    if (exists) KeepAccessOf(dest, temp.path());
    ui::ChangeFolder(dest.parent_path().string(), {dest.filename().string()}, {temp.path().filename().string()}, [&] {
      fs::rename(temp.path(), dest, ec);
      return !ec;
    });
    if (ec) return fail(ec.message());
    temp.Commit();
    return true;
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("the contents could not be made");
  }
}

// The same, its outcome kept for the message that names the file.
bool ReplaceWith(const fs::path& target, const std::function<bool(TempFile&, int&)>& write, std::string* cause,
                 const std::string_view* unchanged = nullptr) {
  std::string why;
  const bool written = ReplaceWithUnnoted(target, write, &why, unchanged);
  NoteWriteOutcome(target, written, why);
  if (!written && cause) *cause = why;
  return written;
}

}  // namespace

bool ReplaceFileContents(const fs::path& target, std::string_view bytes,
                         const std::function<void(std::size_t)>& onWritten, std::string* cause) {
  return ReplaceWith(
      target, [&](TempFile& temp, int& error) { return temp.Write(bytes, onWritten, error); }, cause,
      onWritten ? nullptr : &bytes);
}

bool ReplaceHandOverFileContents(const fs::path& target, std::string_view bytes, std::string* cause) {
  return ReplaceWith(
      target, [&](TempFile& temp, int& error) { return temp.Write(bytes, {}, error, /*toDisk=*/false); }, cause,
      &bytes);
}

bool ReplaceHandOverFileContents(const fs::path& target, const NextBlock& nextBlock) {
  return ReplaceWith(
      target,
      [&](TempFile& temp, int& error) {
        for (std::string_view block = nextBlock(); !block.empty(); block = nextBlock())
          if (!temp.Append(block, {}, error)) return false;
        return temp.Sync(error, /*toDisk=*/false);
      },
      nullptr);
}

bool ReplaceFileContents(const fs::path& target, const NextBlock& nextBlock,
                         const std::function<void(std::size_t)>& onWritten, std::string* cause) {
  return ReplaceWith(
      target,
      [&](TempFile& temp, int& error) {
        for (std::string_view block = nextBlock(); !block.empty(); block = nextBlock())
          if (!temp.Append(block, onWritten, error)) return false;
        return temp.Sync(error);
      },
      cause);
}

namespace {

// The blocks written to fd from where it stands; false, with why, when one
// cannot be.
bool WriteBlocks(int fd, const NextBlock& nextBlock, const std::function<void(std::size_t)>& onWritten,
                 std::string& why) {
  try {
    constexpr std::size_t kBytesBeforeWriteBack = std::size_t{1} << 20;
    std::size_t written = 0, handedToDisk = 0;
    for (std::string_view block = nextBlock(); !block.empty(); block = nextBlock()) {
      while (!block.empty()) {
        const ssize_t put = ::write(fd, block.data(), block.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
          why = ErrorText(put < 0 ? errno : EIO);
          return false;
        }
        block.remove_prefix(static_cast<std::size_t>(put));
        written += static_cast<std::size_t>(put);
      }
      // The step that keeps the bytes flushes them to the disk: the disk
      // begins while the rest is still being made, so that the flush does
      // not wait for all of it.
      if (written - handedToDisk >= kBytesBeforeWriteBack) {
        handedToDisk = written;
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      }
      if (onWritten) onWritten(written);
    }
    return true;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "the contents could not be made";
  }
  return false;
}

}  // namespace

bool WriteScratchFile(const fs::path& target, const NextBlock& nextBlock,
                      const std::function<void(std::size_t)>& onWritten, std::string* cause) {
  // A fresh file, never the old one truncated: that may be the very file
  // a pair commit took over under another name.
  ::unlink(target.c_str());
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    const std::string why = ErrorText(errno);
    NoteWriteOutcome(target, false, why);
    return Fail(cause, why);
  }
  std::string why;
  bool ok = WriteBlocks(fd, nextBlock, onWritten, why);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrorText(errno);
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(target, ec);
    Fail(cause, why);
  }
  NoteWriteOutcome(target, ok, why);
  return ok;
}

bool WriteScratchFile(int fd, const NextBlock& nextBlock, std::string* cause) {
  std::string why;
  return WriteBlocks(fd, nextBlock, {}, why) || Fail(cause, why);
}

void KeepAccessOf(const fs::path& replaced, const fs::path& newFile) {
  struct stat old {};
  if (::stat(replaced.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  const int fd = ::open(newFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat made {};
  // The group first: only a group this user belongs to may be given (root:
  // any); otherwise the file keeps the writer's, and the mode still gives
  // what it gave. The read and write bits only: a set-user bit of another
  // user's file is never put on one of this user's.
  const bool seen = ::fstat(fd, &made) == 0;
  if (seen && made.st_gid != old.st_gid) {
    const int regrouped = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)regrouped;  // not one of this user's groups: the writer's stays
  }
  if (!seen || (made.st_mode & 07777) != (old.st_mode & 0777)) ::fchmod(fd, old.st_mode & 0777);
  ::close(fd);
}

void CopyFileOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  ec.clear();
  const fs::file_status source = fs::status(from, ec);
  if (ec) return;
  std::error_code tec;
  const fs::file_status target = fs::status(to, tec);
  if (!tec && fs::is_regular_file(source) && fs::is_regular_file(target) &&
      source.permissions() == target.permissions() && !fs::equivalent(from, to, tec) && !tec) {
    std::string bytes;
    if (ReadRegularFile(from, bytes, kUnchangedCompareLimit + 1) && HoldsBytes(to, bytes)) return;
  }
  ui::ChangeFolder(to.parent_path().string(), {to.filename().string()}, {}, [&] {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
  });
}

bool ReadFileContents(const std::filesystem::path& path, std::string& bytes, std::string* cause) {
  // Regular files only: a FIFO or a device of the name would never end.
  return ReadRegularFile(path, bytes, static_cast<std::size_t>(-1), cause);
}

bool UnwrittenFor(const fs::path& path, std::chrono::seconds minimumAge) {
  if (minimumAge <= std::chrono::seconds(0)) return true;
  const auto age = ui::AgeOnItsFileSystem(path.string());
  return age && *age >= minimumAge;
}

int RemoveLeftoverTempFiles(const fs::path& folder, std::chrono::seconds minimumAge) {
  int removed = 0;
  std::error_code ec;
  // The folder's names as this program last read them, while it has not
  // changed (one listing a start on a slow network mount).
  for (const std::string& name : ui::FolderNames(folder.string())) {
    if (!IsTempFileName(name)) continue;
    const fs::path path = folder / name;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) continue;
    if (!UnwrittenFor(path, minimumAge)) continue;
    if (ui::RemovePath(path.string())) ++removed;
  }
  return removed;
}

}  // namespace tav
