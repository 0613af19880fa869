#pragma once
// Paths as the suite needs them on Linux: files are matched without regard
// to case (the suite spells some names in more than one case), wildcard
// deletions are case-insensitive, and "drives" are the file-system root, the
// home folder and the mounted volumes.
#include <optional>
#include <string>
#include <vector>

namespace tav::ui {

// folder + separator + name.
std::string JoinPath(const std::string& folder, const std::string& name);
// The existing file or folder whose last component matches path's without
// regard to case; path itself when none exists.
std::string ResolveCase(const std::string& path);
// Names (not paths) of the files in folder matching a pattern with * and ?,
// compared without regard to case.
std::vector<std::string> MatchFiles(const std::string& folder, const std::string& pattern);
// Deletes the files of folder that match the pattern; returns how many.
int DeleteMatching(const std::string& folder, const std::string& pattern);

// The volumes a user can choose: root, home, mounted volumes.
std::vector<std::string> Drives();
// The volume of a path: the home folder when the path lies in it, else the
// mount point that holds it.
std::string DriveOf(const std::string& path);
std::string HomeFolder();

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

// Takes an exclusive lock on the file path (made when it is missing) that
// lasts as long as the process keeps the descriptor returned, and no longer:
// a process that is killed leaves no lock behind. -1 when another process
// holds it or the file cannot be opened.
int TakeLifetimeLock(const std::string& path);

}  // namespace tav::ui
