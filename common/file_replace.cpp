#include "common/file_replace.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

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
    if (!path_.empty() && !committed_) {
      std::error_code ec;
      fs::remove(path_, ec);
    }
  }

  // A fresh name beside target. Hidden, and ending in .tmp so that the
  // session clean-up takes it away should the program die while writing.
  bool Create(const fs::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 32; ++attempt) {
      char suffix[20];
      std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
      fs::path candidate = target.parent_path() / ("." + target.filename().string() + suffix);
      // "x": never take over a file that happens to carry the name.
      file_ = std::fopen(candidate.c_str(), "wbx");
      if (file_ != nullptr) {
        path_ = std::move(candidate);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  bool Write(std::string_view bytes, const std::function<void(std::size_t)>& onWritten) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t block = std::min(kBlockBytes, bytes.size() - done);
      if (!Append(bytes.substr(done, block), onWritten)) return false;
      done += block;
    }
    return Sync();
  }

  bool Append(std::string_view block, const std::function<void(std::size_t)>& onWritten) {
    if (std::fwrite(block.data(), 1, block.size(), file_) != block.size()) return false;
    written_ += block.size();
    if (onWritten) onWritten(written_);
    return true;
  }

  // On the disk before the rename, or a crash could leave the new name on
  // an empty file.
  bool Sync() { return std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0; }

  bool Close() {
    const bool ok = std::fclose(file_) == 0;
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

bool CanWriteExisting(const fs::path& target) {
  std::FILE* probe = std::fopen(target.c_str(), "r+b");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

}  // namespace

namespace {

// The replacement around a writer that fills the new file.
bool ReplaceWith(const fs::path& target, const std::function<bool(TempFile&)>& write) {
  try {
    std::error_code ec;
    fs::path dest = target;
    if (fs::is_symlink(dest, ec)) {
      dest = fs::canonical(dest, ec);
      if (ec) return false;
    }
    const fs::file_status old = fs::status(dest, ec);
    const bool exists = fs::exists(old);
    if (exists && (!fs::is_regular_file(old) || !CanWriteExisting(dest))) return false;

    TempFile temp;
    if (!temp.Create(dest)) return false;
    if (!write(temp) || !temp.Close()) return false;
    if (exists) fs::permissions(temp.path(), old.permissions(), ec);  // best effort
    fs::rename(temp.path(), dest, ec);
    if (ec) return false;
    temp.Commit();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ReplaceFileContents(const fs::path& target, std::string_view bytes,
                         const std::function<void(std::size_t)>& onWritten) {
  return ReplaceWith(target, [&](TempFile& temp) { return temp.Write(bytes, onWritten); });
}

bool ReplaceFileContents(const fs::path& target, const NextBlock& nextBlock,
                         const std::function<void(std::size_t)>& onWritten) {
  return ReplaceWith(target, [&](TempFile& temp) {
    for (std::string_view block = nextBlock(); !block.empty(); block = nextBlock())
      if (!temp.Append(block, onWritten)) return false;
    return temp.Sync();
  });
}

bool WriteScratchFile(const fs::path& target, const NextBlock& nextBlock,
                      const std::function<void(std::size_t)>& onWritten) {
  std::FILE* file = nullptr;
  bool ok = false;
  try {
    file = std::fopen(target.c_str(), "wb");
    if (file != nullptr) {
      std::size_t written = 0;
      ok = true;
      for (std::string_view block = nextBlock(); ok && !block.empty(); block = nextBlock()) {
        ok = std::fwrite(block.data(), 1, block.size(), file) == block.size();
        written += block.size();
        if (ok && onWritten) onWritten(written);
      }
    }
  } catch (...) {
    ok = false;
  }
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::error_code ec;
    if (file != nullptr) fs::remove(target, ec);
  }
  return ok;
}

bool ReadFileContents(const std::filesystem::path& path, std::string& bytes) {
  // Sized once from the file: a stream into a growing string would hold the
  // bytes up to three times over on the way.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  std::string read(static_cast<std::size_t>(size), '\0');
  if (!in.read(read.data(), size) || in.gcount() != size) return false;
  // A file that grew since its size was taken is read to its end.
  std::ostringstream rest;
  if (in.peek() != std::char_traits<char>::eof()) {
    rest << in.rdbuf();
    read += std::move(rest).str();
  }
  bytes = std::move(read);
  return true;
}

}  // namespace tav
