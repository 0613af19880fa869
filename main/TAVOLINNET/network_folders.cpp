#include "main/TAVOLINNET/network_folders.h"

#include <algorithm>

#include "platform/folder_places.h"
#include "text/core/numtext.h"

namespace tav::netlaunch {

std::string VolumeOf(const std::string& path, const std::vector<std::string>& volumes) {
  const std::string real = ui::ResolvedPath(path);
  std::string best = "/";
  for (const std::string& v : volumes) {
    const std::string r = ui::ResolvedPath(v);
    if (ui::PathWithin(real, r) && r.size() > best.size()) best = r;
  }
  return best;
}

bool IsBlockedVolume(const std::string& volume, const std::vector<std::string>& blocked) {
  const std::string v = ui::ResolvedPath(volume);
  return std::any_of(blocked.begin(), blocked.end(), [&](const std::string& b) { return ui::ResolvedPath(b) == v; });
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
  const std::string real = ui::ResolvedPath(c.folder);
  const bool isRoot = real == "/" || std::any_of(volumes.begin(), volumes.end(),
                                                 [&](const std::string& v) { return ui::ResolvedPath(v) == real; });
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
  const auto folder = ui::FileSystemPlaceOf(real);
  const auto volume = ui::FileSystemPlaceOf(c.volume);
  for (const std::string& b : blocked) {
    const auto place = ui::FileSystemPlaceOf(b);
    if (!folder || !volume || !place || volume->mountId == place->mountId) continue;
    if (ui::PlaceWithin(*folder, *place)) {
      c.verdict = FolderVerdict::Blocked;
      c.volume = ui::ResolvedPath(b);
      return c;
    }
  }
  if (real == ui::ResolvedPath(mainFolder)) c.verdict = FolderVerdict::MainFolder;
  return c;
}

}  // namespace tav::netlaunch
