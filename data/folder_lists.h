#pragma once
// The drive, folder and file lists of the installation forms and the file
// finder, kept over the platform's plain list controls: a drive list of
// volumes, a folder list showing the path from the root down to the open
// folder and its sub-folders (a double click opens one), and a file list of
// the open folder's files that match a pattern list ("*.CSV;*.TXT").
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

class DriveList {
 public:
  explicit DriveList(ui::Control& list);
  // Fills the list with the volumes and selects drive (the first when absent)
  // without firing the change handler.
  void Fill(const std::string& drive);
  std::string drive() const;
  // Selects the entry of drive (the first entry when none) silently.
  void Select(const std::string& drive);
  const std::vector<std::string>& drives() const { return drives_; }
  // The user picked another entry.
  std::function<void()> onChange;

 private:
  ui::Control& list_;
  std::vector<std::string> drives_;
  bool quiet_ = false;
};

class FolderList {
 public:
  explicit FolderList(ui::Control& list);
  // Opens path; false (nothing changed) when it is no folder that can be read.
  bool SetPath(const std::string& path);
  const std::string& path() const { return path_; }
  // The folders below the open one, full paths, in list order.
  const std::vector<std::string>& subFolders() const { return subFolders_; }
  // Runs after the open folder has changed (also through SetPath).
  std::function<void()> onChange;

 private:
  ui::Control& list_;
  std::string path_;
  std::vector<std::string> entries_;  // full path of every list entry
  std::vector<std::string> subFolders_;
};

// "*.CSV;*.TXT" -> {"*.CSV", "*.TXT"}, blanks and empty parts dropped.
std::vector<std::string> SplitPatterns(const std::string& patterns);
// Names of the files of folder matching any of the patterns, sorted, each once.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& patterns);

}  // namespace tav
