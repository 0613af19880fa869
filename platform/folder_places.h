#pragma once
// Where folders lie on this computer, whatever path reaches them: a link,
// "..", a bind mount or a second mount of a device show one folder under
// two paths, and the mount table tells them for one.
#include <optional>
#include <string>

namespace tav::ui {

// The path with its links and ".." resolved as far as it exists, without a
// final separator.
std::string ResolvedPath(const std::string& path);
// Whether a path is the folder or lies below it, compared as written.
bool PathWithin(const std::string& path, const std::string& folder);

// Where a path lies in this computer's file systems: the mount that shows
// it (the deepest mount point above it, the last one mounted there), the
// device of that mount's file system and the folder within it, its links
// and ".." resolved as far as the path exists. Two paths that show one
// folder, however they reach it (a link, a bind mount, the device mounted
// twice), have one device and one folder. nullopt when the mount table
// cannot be read.
struct FileSystemPlace {
  std::string mountId;
  std::string device;        // major:minor
  std::string inFileSystem;  // from the top of the file system: "/" for the top
};
std::optional<FileSystemPlace> FileSystemPlaceOf(const std::string& path);
// Whether inner is outer or lies inside it, in one file system.
bool PlaceWithin(const FileSystemPlace& inner, const FileSystemPlace& outer);
// Whether a path is the folder or lies inside it, by their places; by the
// resolved paths when a place cannot be told.
bool LiesWithin(const std::string& path, const std::string& folder);

}  // namespace tav::ui
