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
      if (std::fwrite(bytes.data() + done, 1, block, file_) != block) return false;
      done += block;
      if (onWritten) onWritten(done);
    }
    // On the disk before the rename, or a crash could leave the new name on
    // an empty file.
    return std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  }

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
  bool committed_ = false;
};

bool CanWriteExisting(const fs::path& target) {
  std::FILE* probe = std::fopen(target.c_str(), "r+b");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

}  // namespace

bool ReplaceFileContents(const fs::path& target, std::string_view bytes,
                         const std::function<void(std::size_t)>& onWritten) {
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
    if (!temp.Write(bytes, onWritten) || !temp.Close()) return false;
    if (exists) fs::permissions(temp.path(), old.permissions(), ec);  // best effort
    fs::rename(temp.path(), dest, ec);
    if (ec) return false;
    temp.Commit();
    return true;
  } catch (...) {
    return false;
  }
}

bool ReadFileContents(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  bytes = std::move(s).str();
  return true;
}

}  // namespace tav
