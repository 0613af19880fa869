#pragma once
// The network launcher's rules for a user folder and for the volumes it may
// lie on, without windows: a volume is blocked by the administrator's list,
// and a folder lies on a blocked volume however it is spelled (another
// spelling of the mount point, a symbolic link, "..") or reached (a bind
// mount of it, wherever it is listed).
#include <string>
#include <vector>

namespace tav::netlaunch {

enum class FolderVerdict {
  Accepted,
  NotAbsolute,  // a path that is not a full one
  Root,         // the root of a volume
  Blocked,      // on a volume the administrator blocked
  MainFolder,   // the suite's own folder
};

struct FolderCheck {
  FolderVerdict verdict = FolderVerdict::Accepted;
  std::string folder;  // the folder as typed, trimmed, without a final separator
  std::string volume;  // the volume it lies on (for Blocked)
};

// The volume of a path among the machine's volumes (root, home folder,
// mounted volumes), its links and ".." resolved as far as the path exists:
// the deepest volume that holds it.
std::string VolumeOf(const std::string& path, const std::vector<std::string>& volumes);

// Whether the volume is blocked: compared with each blocked entry resolved
// the same way.
bool IsBlockedVolume(const std::string& volume, const std::vector<std::string>& blocked);

// The volumes a user folder may lie on, in the order of volumes.
std::vector<std::string> AllowedVolumes(const std::vector<std::string>& volumes,
                                        const std::vector<std::string>& blocked);

// The checks of a typed user folder before it is made: a full path, no
// volume root, no blocked volume (by its path, or by the device and folder
// of the file system it lies in when another mount shows it), not the main
// folder. volumes are the machine's volumes (their roots are refused).
FolderCheck CheckUserFolder(const std::string& typed, const std::string& mainFolder,
                            const std::vector<std::string>& volumes, const std::vector<std::string>& blocked);

}  // namespace tav::netlaunch
