#include "main/LIBSETUP/portable_copy.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav::libsetup {

namespace fs = std::filesystem;

namespace {

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

std::vector<fs::path> SubFolders(const fs::path& folder) {
  std::vector<fs::path> subs;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_directory(ec) && !it->is_symlink(ec)) subs.push_back(it->path());
  }
  std::sort(subs.begin(), subs.end());
  return subs;
}

}  // namespace

std::vector<std::string> SuiteFolders(const std::string& main, const std::string& skip) {
  std::vector<std::string> folders{main};
  std::deque<fs::path> level{fs::path(main)};
  while (!level.empty()) {
    const fs::path folder = level.front();
    level.pop_front();
    for (const fs::path& sub : SubFolders(folder)) {
      if (folder == fs::path(main) && UpperCase(sub.filename().string()) == "TEMP") continue;
      if (SameFolder(sub, skip)) continue;
      folders.push_back(sub.string());
      level.push_back(sub);
    }
  }
  return folders;
}

std::vector<std::string> ListedFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (it->is_symlink(ec) || it->is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool EmptyFolder(const std::string& folder, std::string& cause) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(it->path());
  if (ec) {
    cause = folder + ": " + ec.message();
    return false;
  }
  for (const fs::path& p : entries) {
    // remove_all deletes a link itself, not what it points to.
    fs::remove_all(p, ec);
    if (ec) {
      cause = p.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool CopyOneFile(const std::string& from, const std::string& to, std::string& cause) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(from, ec))) {
    // The link itself, never what it points to: that may be a file the
    // user may read here but that has no place on a drive given away.
    fs::remove(to, ec);
    fs::copy_symlink(from, to, ec);
    if (ec) cause = ec.message();
    return !ec;
  }
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) cause = ec.message();
  return !ec;
}

std::string CopyTarget(const std::string& main, const std::string& home, const std::string& name) {
  const std::string drive = ui::DriveOf(main);
  const std::string folder = drive.empty() || ::access(drive.c_str(), W_OK | X_OK) != 0 ? home : drive;
  return ui::JoinPath(folder, name);
}

std::string FileNameOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tav::libsetup
