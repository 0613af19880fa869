#pragma once
// Who is writing new files into a folder. A program that writes files
// beside their targets, to be renamed into place later (a commit's NEW files
// and journal, a hand-over set's scratch files, the hidden new file of a
// replacement), holds the folder while it does: a shared lock on the folder,
// which the system lets go when the program ends, however it ends. A start
// that finds the folder held by nobody knows that every such file in it is
// what a program left when it died, whatever its age.
#include <filesystem>

namespace tav {

class FolderWriteHold {
 public:
  // Waits while a start clears the folder (a moment); a folder that cannot
  // be opened is not held, and the writing fails as it would have.
  explicit FolderWriteHold(const std::filesystem::path& folder);
  ~FolderWriteHold();
  FolderWriteHold(const FolderWriteHold&) = delete;
  FolderWriteHold& operator=(const FolderWriteHold&) = delete;

 private:
  int fd_ = -1;
};

// The folder taken for clearing: held while no program holds it for
// writing (and none can begin to until this ends); not held otherwise.
class FolderClearHold {
 public:
  explicit FolderClearHold(const std::filesystem::path& folder);
  ~FolderClearHold();
  FolderClearHold(const FolderClearHold&) = delete;
  FolderClearHold& operator=(const FolderClearHold&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tav
