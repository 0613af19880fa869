#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tav::ui {
namespace fs = std::filesystem;

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

namespace {
// Whether name is want without regard to case, want already in lower case.
bool SameWithoutCase(const char* name, const std::string& want) {
  for (const char w : want) {
    if (*name == '\0' || std::tolower(static_cast<unsigned char>(*name)) != static_cast<unsigned char>(w)) return false;
    ++name;
  }
  return *name == '\0';
}
}  // namespace

std::string ResolveCase(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path p(path);
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string want = Lower(p.filename().string());
  // Most names asked for are missing, and the folder (the main folder holds
  // every program) is read entry by entry: the names are compared where the
  // system put them, with no path or string made for each.
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return path;
  std::string found;
  while (const dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (SameWithoutCase(name, want)) {
      found = name;
      break;
    }
  }
  ::closedir(folder);
  if (found.empty()) return path;
  return p.has_parent_path() ? (p.parent_path() / found).string() : found;
}

std::vector<std::string> MatchFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string pat = Lower(pattern);
  for (auto it = fs::directory_iterator(folder.empty() ? "." : folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (fnmatch(pat.c_str(), Lower(name).c_str(), FNM_PERIOD) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int DeleteMatching(const std::string& folder, const std::string& pattern) {
  int n = 0;
  for (const std::string& name : MatchFiles(folder, pattern)) {
    std::error_code ec;
    if (fs::remove(JoinPath(folder, name), ec)) ++n;
  }
  return n;
}

std::string HomeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/";
}

std::vector<std::string> Drives() {
  std::vector<std::string> drives{"/", HomeFolder()};
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream is(line);
    std::string dev, mnt;
    is >> dev >> mnt;
    if (mnt.rfind("/media/", 0) == 0 || mnt.rfind("/mnt/", 0) == 0 || mnt.rfind("/run/media/", 0) == 0)
      if (std::find(drives.begin(), drives.end(), mnt) == drives.end()) drives.push_back(mnt);
  }
  return drives;
}

std::string DriveOf(const std::string& path) {
  if (path.empty()) return "/";
  std::string home = HomeFolder();
  std::string best = "/";
  if (path.rfind(home, 0) == 0 && (path.size() == home.size() || path[home.size()] == '/')) return home;
  for (const std::string& d : Drives()) {
    if (d == "/" || d == home) continue;
    if (path.rfind(d, 0) == 0 && (path.size() == d.size() || path[d.size()] == '/') && d.size() > best.size()) best = d;
  }
  return best;
}

int TakeLifetimeLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace tav::ui
