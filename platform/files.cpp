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

bool PathWithin(const std::string& path, const std::string& folder) {
  return folder == "/" || path == folder || path.rfind(folder + "/", 0) == 0;
}

std::string ResolvedPath(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(path), ec);
  std::string s = (ec ? fs::path(path).lexically_normal() : p).string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

namespace {

// One line of the mount table: a file system's folder (root, from the top
// of the file system on device) shown at a mount point.
struct Mount {
  std::string id, device, root, point;
};

// The table's paths write a blank, a tab, a line end and a backslash as
// three octal digits after a backslash.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto octal = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '7'; };
    if (text[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<Mount> Mounts() {
  std::vector<Mount> mounts;
  std::ifstream table("/proc/self/mountinfo");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream is(line);
    Mount m;
    std::string parent;
    if (is >> m.id >> parent >> m.device >> m.root >> m.point) {
      m.root = Unescaped(m.root);
      m.point = Unescaped(m.point);
      mounts.push_back(std::move(m));
    }
  }
  return mounts;
}

}  // namespace

std::optional<FileSystemPlace> FileSystemPlaceOf(const std::string& path) {
  const std::string real = ResolvedPath(path);
  const auto mounts = Mounts();
  const Mount* best = nullptr;
  for (const Mount& m : mounts) {
    if (PathWithin(real, m.point) && (!best || m.point.size() >= best->point.size())) best = &m;
  }
  if (!best) return std::nullopt;
  std::string in = best->root == "/" ? std::string() : best->root;
  in += best->point == "/" ? real : real.substr(best->point.size());
  return FileSystemPlace{best->id, best->device, in.empty() ? std::string(1, '/') : in};
}

bool PlaceWithin(const FileSystemPlace& inner, const FileSystemPlace& outer) {
  return inner.device == outer.device && PathWithin(inner.inFileSystem, outer.inFileSystem);
}

bool LiesWithin(const std::string& path, const std::string& folder) {
  const auto inner = FileSystemPlaceOf(path);
  const auto outer = FileSystemPlaceOf(folder);
  if (!inner || !outer) return PathWithin(ResolvedPath(path), ResolvedPath(folder));
  return PlaceWithin(*inner, *outer);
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
