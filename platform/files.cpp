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
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/process.h"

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

using Steady = std::chrono::steady_clock;

// A folder's names as last read, with what its modification time was then
// and when they were read.
struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  timespec mtime{};
  Steady::time_point read{};
  time_t readWall = 0;
  std::shared_ptr<const std::vector<std::string>> names;
  // Once judged kept, a listing stays so while the folder keeps its time:
  // what the judgement reads of it does not change, and the clock it was
  // judged by need not be learned again.
  bool kept = false;
};

// What this program last learned of a file system's own clock, which sets
// its files' times (a network share's server, whose clock may run behind or
// ahead of this computer's): at since the clock showed at least shown, a
// time the file system had just given a change of this program's. Nothing
// learned (known false) where no file could be made to learn it.
struct FolderClock {
  dev_t dev = 0;
  bool known = false;
  time_t shown = 0;
  Steady::time_point since{};
};

std::mutex& ListingsMutex() {
  static std::mutex m;
  return m;
}
std::vector<Listing>& Listings() {
  static std::vector<Listing> listings;
  return listings;
}
std::vector<FolderClock>& Clocks() {
  static std::vector<FolderClock> clocks;
  return clocks;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A clock's reading is trusted for a minute: a share's clock may be set.
constexpr auto kClockKept = std::chrono::minutes(1);

// The file system's clock as last learned, while it is recent; under the mutex.
const FolderClock* ClockOf(dev_t dev) {
  for (const FolderClock& c : Clocks())
    if (c.dev == dev && Steady::now() - c.since < kClockKept) return &c;
  return nullptr;
}

// Notes that the file system of dev showed shown at a moment before now (a
// time it gave a change just made); under the mutex.
void LearnClock(dev_t dev, bool known, time_t shown) {
  auto& clocks = Clocks();
  std::erase_if(clocks, [dev](const FolderClock& c) { return c.dev == dev; });
  clocks.push_back({dev, known, shown, Steady::now()});
}

// A listing is kept only where any later change must give the folder
// another time. A file system with times to a fraction of a second gives
// one at each change. One that keeps whole seconds (a network share, a FAT
// stick: two seconds there, ext3) leaves the time as it was for a change
// in the same tick: the listing is kept only when it was read at least a
// tick after the folder's time by the file system's own clock, as learned
// from a change of this program's, never by this computer's, which that
// clock may run behind. Where that clock cannot be learned, only a folder
// unchanged for days (further than any clock of a zone may be off) is kept.
bool ListingKept(const Listing& l) {
  if (l.mtime.tv_nsec != 0) return true;
  const time_t tick = l.mtime.tv_sec % 2 != 0 ? 1 : 2;  // the times of a FAT stick are even
  const FolderClock* clock = ClockOf(l.dev);
  if (!clock || !clock->known) return l.readWall - l.mtime.tv_sec > 2 * 24 * 3600;
  const auto ahead = std::chrono::floor<std::chrono::seconds>(l.read - clock->since).count();
  return clock->shown + ahead >= l.mtime.tv_sec + tick;
}

// Learns the clock of the file system that holds folder (dev) from a file
// made there and taken away at once: once a minute, where the folder's
// times are whole seconds and this program has changed nothing there
// lately. The folder's own time changes with it, before it is listed.
constexpr std::string_view kProbePrefix = ".TavolinClock.", kProbeSuffix = ".probe";

void LearnClockIn(const std::string& folder, dev_t dev) {
  {
    const std::lock_guard guard(ListingsMutex());
    if (ClockOf(dev)) return;
  }
  const std::string probe =
      JoinPath(folder, std::string(kProbePrefix) + std::to_string(::getpid()) + std::string(kProbeSuffix));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  const bool known = fd >= 0 && ::fstat(fd, &st) == 0;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  const std::lock_guard guard(ListingsMutex());
  LearnClock(dev, known, known ? st.st_mtim.tv_sec : 0);
}

std::shared_ptr<const std::vector<std::string>> CachedNames(const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::make_shared<std::vector<std::string>>();
  {
    const std::lock_guard guard(ListingsMutex());
    for (Listing& l : Listings()) {
      if (l.dev != st.st_dev || l.ino != st.st_ino) continue;
      if (!SameTime(l.mtime, st.st_mtim)) continue;
      if (!l.kept) l.kept = ListingKept(l);
      if (l.kept) return l.names;
    }
  }
  if (st.st_mtim.tv_nsec == 0) {
    LearnClockIn(dir, st.st_dev);
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::make_shared<std::vector<std::string>>();
  }
  auto names = std::make_shared<std::vector<std::string>>();
  const Steady::time_point read = Steady::now();
  const time_t readWall = std::time(nullptr);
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
  listings.push_back({st.st_dev, st.st_ino, st.st_mtim, read, readWall, names, false});
  return names;
}

}  // namespace

std::vector<std::string> FolderNames(const std::string& folder) { return *CachedNames(folder); }

void ForgetFileSystemClocks() {
  const std::lock_guard guard(ListingsMutex());
  Clocks().clear();
}

long ProcessOfName(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  long pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  return ec == std::errc() && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

std::optional<std::time_t> FileSystemNow(const std::string& folder) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  LearnClockIn(dir, st.st_dev);
  const std::lock_guard guard(ListingsMutex());
  const FolderClock* clock = ClockOf(st.st_dev);
  if (!clock || !clock->known) return std::nullopt;
  return clock->shown + std::chrono::floor<std::chrono::seconds>(Steady::now() - clock->since).count();
}

std::optional<std::chrono::seconds> AgeOnItsFileSystem(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  const auto now = FileSystemNow(fs::path(path).parent_path().string());
  if (!now) return std::nullopt;
  return std::chrono::seconds(*now - st.st_mtim.tv_sec);
}

int RemoveClockProbesLeft(const std::string& folder) {
  int removed = 0;
  for (const std::string& name : FolderNames(folder)) {
    const long pid = ProcessOfName(name, kProbePrefix, kProbeSuffix);
    if (pid > 0 && pid != ::getpid() && ProcessHasEnded(pid) && RemovePath(JoinPath(folder, name))) ++removed;
  }
  return removed;
}

bool ChangeFolder(const std::string& folder, const std::vector<std::string>& added,
                  const std::vector<std::string>& removed, const std::function<bool()>& change) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  struct stat before {};
  const bool seen = ::stat(dir.c_str(), &before) == 0;
  const Steady::time_point changing = Steady::now();
  const time_t changingWall = std::time(nullptr);
  const bool made = change();
  struct stat after {};
  if (!made || !seen || ::stat(dir.c_str(), &after) != 0) return made;
  if (after.st_dev != before.st_dev || after.st_ino != before.st_ino) return made;
  const std::lock_guard guard(ListingsMutex());
  // The time the change gave the folder is a reading of its file system's
  // clock, taken since the change began.
  if (!SameTime(after.st_mtim, before.st_mtim)) LearnClock(after.st_dev, true, after.st_mtim.tv_sec);
  for (Listing& l : Listings()) {
    if (l.dev != before.st_dev || l.ino != before.st_ino) continue;
    // A listing already behind the folder stays behind: it is read again.
    if (!SameTime(l.mtime, before.st_mtim)) return made;
    if (!l.kept) l.kept = ListingKept(l);
    if (!l.kept) return made;
    auto names = std::make_shared<std::vector<std::string>>(*l.names);
    for (const std::string& name : removed) std::erase(*names, name);
    for (const std::string& name : added)
      if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    // As true as a listing read when the change began: another program's
    // change in the tick of this one leaves the folder's time as it is.
    l.names = std::move(names);
    l.mtime = after.st_mtim;
    l.read = changing;
    l.readWall = changingWall;
    l.kept = false;  // judged afresh at its new time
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
