#pragma once
// The file work of the portable copy, without windows: the folders of the
// main folder to copy, the emptying of the target folder, and the copy of
// one file, each saying what failed.
#include <string>
#include <vector>

namespace tav::libsetup {

// The main folder, then every folder below it, breadth first, each folder's
// sub-folders in name order; the folder Temp directly under the main folder
// (any case) and what it holds are left out, and so is skip (the target
// folder, which may lie inside the main folder) with what it holds. Hidden
// folders and links to folders are not followed.
std::vector<std::string> SuiteFolders(const std::string& main, const std::string& skip);

// The files (not folders) and the links of a folder that a listing shows:
// hidden ones left out. Names, sorted.
std::vector<std::string> ListedFiles(const std::string& folder);

// Deletes everything in the folder, which stays; the first failure ends the
// emptying and is said in cause. A link inside is removed, never followed.
bool EmptyFolder(const std::string& folder, std::string& cause);

// Copies a file, replacing an earlier copy, with its permissions (programs
// stay executable); a link is copied as a link. False with the cause when
// it fails.
bool CopyOneFile(const std::string& from, const std::string& to, std::string& cause);

// Where the copy goes: the folder name on the drive of the main folder when
// this user may make a folder there, else in the home folder.
std::string CopyTarget(const std::string& main, const std::string& home, const std::string& name);

// The part of a path after its last separator; the whole text without one.
std::string FileNameOfPath(const std::string& path);

}  // namespace tav::libsetup
