#include "main/TAVOLINNET/network_folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "text/core/numtext.h"

namespace tav::netlaunch {

namespace fs = std::filesystem;

namespace {

// The device of the deepest part of path that exists (a folder about to be
// made lies on its parent's); nullopt when none can be read.
std::optional<dev_t> DeviceOf(const std::string& path) {
  fs::path p = fs::path(path).lexically_normal();
  for (;;) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) return st.st_dev;
    if (!p.has_relative_path()) return std::nullopt;
    p = p.parent_path();
  }
}

std::string Resolved(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(path), ec);
  std::string s = (ec ? fs::path(path).lexically_normal() : p).string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string VolumeOf(const std::string& path, const std::vector<std::string>& volumes) {
  const std::string real = Resolved(path);
  std::string best = "/";
  for (const std::string& v : volumes) {
    const std::string r = Resolved(v);
    const bool holds = r == "/" || real == r || real.rfind(r + "/", 0) == 0;
    if (holds && r.size() > best.size()) best = r;
  }
  return best;
}

bool IsBlockedVolume(const std::string& volume, const std::vector<std::string>& blocked) {
  const std::string v = Resolved(volume);
  return std::any_of(blocked.begin(), blocked.end(), [&](const std::string& b) { return Resolved(b) == v; });
}

std::vector<std::string> AllowedVolumes(const std::vector<std::string>& volumes,
                                        const std::vector<std::string>& blocked) {
  std::vector<std::string> allowed;
  for (const std::string& v : volumes)
    if (!IsBlockedVolume(v, blocked)) allowed.push_back(v);
  return allowed;
}

FolderCheck CheckUserFolder(const std::string& typed, const std::string& mainFolder,
                            const std::vector<std::string>& volumes, const std::vector<std::string>& blocked) {
  FolderCheck c;
  c.folder = std::string(TrimBlanks(typed));
  while (c.folder.size() > 1 && c.folder.back() == '/') c.folder.pop_back();
  if (c.folder.empty() || c.folder[0] != '/') {
    c.verdict = FolderVerdict::NotAbsolute;
    return c;
  }
  const std::string real = Resolved(c.folder);
  const bool isRoot = real == "/" || std::any_of(volumes.begin(), volumes.end(),
                                                 [&](const std::string& v) { return Resolved(v) == real; });
  if (isRoot) {
    c.verdict = FolderVerdict::Root;
    return c;
  }
  c.volume = VolumeOf(c.folder, volumes);
  if (IsBlockedVolume(c.volume, blocked)) {
    c.verdict = FolderVerdict::Blocked;
    return c;
  }
  // A blocked volume mounted a second time (a bind mount) below a volume
  // that is not blocked: the path says the one volume, the device the other.
  // Only a folder off its own volume's device is judged so, so that a
  // blocked root never blocks a home folder on the same disk.
  const auto device = DeviceOf(c.folder);
  if (device && device != DeviceOf(c.volume)) {
    for (const std::string& b : blocked) {
      if (DeviceOf(Resolved(b)) == device) {
        c.verdict = FolderVerdict::Blocked;
        c.volume = Resolved(b);
        return c;
      }
    }
  }
  if (real == Resolved(mainFolder)) c.verdict = FolderVerdict::MainFolder;
  return c;
}

}  // namespace tav::netlaunch
