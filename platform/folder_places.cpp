/*
 * Decides whether one path lies inside another by turning each into a device and a folder within
 * that device's file system. A path is resolved first, then matched to a mount, whose root
 * replaces the mount point at its front. The mount table is read anew for each lookup, so no state
 * is kept between calls.
 */
#include "platform/folder_places.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace tav::ui {
namespace fs = std::filesystem;

bool PathWithin(const std::string& path, const std::string& folder) {
  // The added "/" keeps "/home/ab" out of "/home/a"; the root is tested apart because "//" would
  // match no resolved path.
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
    // The bounds test in octal leaves a cut-off escape as plain text; "\040" gives 0*64 + 4*8 + 0
    // = 32, a blank.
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
    // Fields are split before they are unescaped, or a blank in a mount point would end it early.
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
    // With >=, the later of two mounts on one point wins, as it hides the earlier.
    if (PathWithin(real, m.point) && (!best || m.point.size() >= best->point.size())) best = &m;
  }
  if (!best) return std::nullopt;
  // Root "/data" at "/mnt/d" turns "/mnt/d/x" into "/data/x"; a root of "/" is dropped to avoid a
  // double separator.
  std::string in = best->root == "/" ? std::string() : best->root;
  in += best->point == "/" ? real : real.substr(best->point.size());
  return FileSystemPlace{best->id, best->device, in.empty() ? std::string(1, '/') : in};
}

bool PlaceWithin(const FileSystemPlace& inner, const FileSystemPlace& outer) {
  // mountId is left out, since two mounts of one device differ in it.
  return inner.device == outer.device && PathWithin(inner.inFileSystem, outer.inFileSystem);
}

bool LiesWithin(const std::string& path, const std::string& folder) {
  const auto inner = FileSystemPlaceOf(path);
  const auto outer = FileSystemPlaceOf(folder);
  if (!inner || !outer) return PathWithin(ResolvedPath(path), ResolvedPath(folder));
  return PlaceWithin(*inner, *outer);
}

}  // namespace tav::ui
