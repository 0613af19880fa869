#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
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

namespace {

// A folder's names as last read, with what its modification time was then.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  std::shared_ptr<const std::vector<std::string>> names;
};
std::mutex& ListingsMutex() {
  static std::mutex m;
  return m;
}
std::vector<Listing>& Listings() {
  static std::vector<Listing> listings;
  return listings;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A listing read at a moment whose folder time has no fraction of a second
// (a file system that keeps whole seconds) may miss a change made later in
// the same second, which leaves that time as it is: it is kept only once
// its second is well past.
bool TimeTellsChanges(const timespec& mtime) { return mtime.tv_nsec != 0 || std::time(nullptr) > mtime.tv_sec + 2; }

std::shared_ptr<const std::vector<std::string>> CachedNames(const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::make_shared<std::vector<std::string>>();
  {
    const std::lock_guard guard(ListingsMutex());
    for (const Listing& l : Listings()) {
      if (l.dev != st.st_dev || l.ino != st.st_ino) continue;
      if (SameTime(l.mtime, st.st_mtim) && TimeTellsChanges(l.mtime)) return l.names;
    }
  }
  auto names = std::make_shared<std::vector<std::string>>();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* entry = ::readdir(d)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names->emplace_back(entry->d_name);
  }
  ::closedir(d);
  const std::lock_guard guard(ListingsMutex());
  auto& listings = Listings();
  const auto same = std::find_if(listings.begin(), listings.end(),
                                 [&](const Listing& l) { return l.dev == st.st_dev && l.ino == st.st_ino; });
  if (same != listings.end()) listings.erase(same);
  listings.push_back({st.st_dev, st.st_ino, st.st_mtim, names});
  return names;
}

}  // namespace

std::vector<std::string> FolderNames(const std::string& folder) { return *CachedNames(folder); }

bool ChangeFolder(const std::string& folder, const std::vector<std::string>& added,
                  const std::vector<std::string>& removed, const std::function<bool()>& change) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  struct stat before {};
  const bool seen = ::stat(dir.c_str(), &before) == 0;
  const bool made = change();
  struct stat after {};
  if (!made || !seen || ::stat(dir.c_str(), &after) != 0) return made;
  if (after.st_dev != before.st_dev || after.st_ino != before.st_ino) return made;
  const std::lock_guard guard(ListingsMutex());
  for (Listing& l : Listings()) {
    if (l.dev != before.st_dev || l.ino != before.st_ino) continue;
    // A listing already behind the folder stays behind: it is read again.
    if (!SameTime(l.mtime, before.st_mtim) || !TimeTellsChanges(l.mtime)) return made;
    auto names = std::make_shared<std::vector<std::string>>(*l.names);
    for (const std::string& name : removed) std::erase(*names, name);
    for (const std::string& name : added)
      if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    l.names = std::move(names);
    l.mtime = after.st_mtim;
    return made;
  }
  return made;
}

bool RemovePath(const std::string& path) {
  const fs::path p(path);
  return ChangeFolder(p.parent_path().string(), {}, {p.filename().string()}, [&] {
    std::error_code ec;
    return fs::remove(p, ec);
  });
}

std::string ResolveCase(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path p(path);
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string want = Lower(p.filename().string());
  // Most names asked for are missing, and a start asks for many in one
  // folder: the folder is read once (CachedNames), and its names compared
  // with no path or string made for each.
  const auto names = CachedNames(dir.string());
  std::string found;
  for (const std::string& name : *names) {
    if (SameWithoutCase(name.c_str(), want)) {
      found = name;
      break;
    }
  }
  if (found.empty()) return path;
  return p.has_parent_path() ? (p.parent_path() / found).string() : found;
}

std::vector<std::string> MatchFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string pat = Lower(pattern);
  for (const std::string& name : FolderNames(folder)) {
    if (fnmatch(pat.c_str(), Lower(name).c_str(), FNM_PERIOD) != 0) continue;
    if (fs::is_regular_file(JoinPath(folder.empty() ? "." : folder, name), ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int DeleteMatching(const std::string& folder, const std::string& pattern) {
  int n = 0;
  for (const std::string& name : MatchFiles(folder, pattern)) {
    if (RemovePath(JoinPath(folder, name))) ++n;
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
