#include "main/TAVOLINNET/network_folders.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "text/core/numtext.h"

namespace tav::netlaunch {

namespace fs = std::filesystem;

namespace {

std::string Resolved(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::path(path), ec);
  std::string s = (ec ? fs::path(path).lexically_normal() : p).string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// One line of the mount table: a file system's folder (root, from the
// top of the file system on device) shown at a mount point.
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

// Where a resolved path lies: the mount that shows it (the deepest mount
// point above it, the last one mounted there) and its folder in that
// mount's file system.
struct Place {
  const Mount* mount = nullptr;
  std::string inFileSystem;
};

bool Below(const std::string& path, const std::string& folder) {
  return folder == "/" || path == folder || path.rfind(folder + "/", 0) == 0;
}

std::optional<Place> PlaceOf(const std::string& real, const std::vector<Mount>& mounts) {
  const Mount* best = nullptr;
  for (const Mount& m : mounts) {
    if (Below(real, m.point) && (!best || m.point.size() >= best->point.size())) best = &m;
  }
  if (!best) return std::nullopt;
  std::string in = best->root == "/" ? std::string() : best->root;
  in += best->point == "/" ? real : real.substr(best->point.size());
  return Place{best, in.empty() ? std::string(1, '/') : in};
}

}  // namespace

std::string VolumeOf(const std::string& path, const std::vector<std::string>& volumes) {
  const std::string real = Resolved(path);
  std::string best = "/";
  for (const std::string& v : volumes) {
    const std::string r = Resolved(v);
    if (Below(real, r) && r.size() > best.size()) best = r;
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
  // A blocked volume's file system shown by another mount (a bind mount, or
  // the device mounted twice), wherever that lies, is that volume. A folder
  // whose volume the blocked volume's own mount shows is judged by its path
  // alone, so that a blocked root never blocks a home folder on its disk.
  const auto mounts = Mounts();
  const auto folder = PlaceOf(real, mounts);
  const auto volume = PlaceOf(c.volume, mounts);
  for (const std::string& b : blocked) {
    const auto place = PlaceOf(Resolved(b), mounts);
    if (!folder || !volume || !place || volume->mount->id == place->mount->id) continue;
    if (folder->mount->device == place->mount->device && Below(folder->inFileSystem, place->inFileSystem)) {
      c.verdict = FolderVerdict::Blocked;
      c.volume = Resolved(b);
      return c;
    }
  }
  if (real == Resolved(mainFolder)) c.verdict = FolderVerdict::MainFolder;
  return c;
}

}  // namespace tav::netlaunch
