#pragma once
// Putting downloaded files into the main folder and the tours' folders: all
// of them or none, in one commit. The files are staged in a hidden folder of
// their own inside the main folder, given their listed dates and the
// permissions of the files they replace, and then renamed into place
// together (StagedCommit, common/dataset_commit.h): a failure on the way
// puts the old files back, and a commit that an updater killed in the middle
// leaves is completed or undone by the next start of an updater or of the
// main program, so the main folder always holds one release whole.
#include <string>
#include <vector>

#include "files/update_dates.h"

namespace tav::update {

// A private folder for downloads (mode 0700, a fresh name under the system's
// temporary folder), held by this process while the object lives, so that
// another updater's RemoveStaleDownloadFolders leaves it alone. The path is
// empty when none can be made.
class PrivateDownloadFolder {
 public:
  PrivateDownloadFolder();
  PrivateDownloadFolder(const PrivateDownloadFolder&) = delete;
  PrivateDownloadFolder& operator=(const PrivateDownloadFolder&) = delete;
  ~PrivateDownloadFolder();
  const std::string& path() const { return path_; }
  void Remove();

 private:
  std::string path_;
  int lock_ = -1;
};
inline constexpr const char* kDownloadFolderPrefix = "tavolin-update-";
// Removes the download folders of this user that an updater killed or
// crashed left in the system's temporary folder: those that no running
// updater holds. Returns how many.
int RemoveStaleDownloadFolders();
void RemoveFolder(const std::string& folder);

// False when the updater may not change the main folder (an installation
// under a prefix that the package manager owns, or any folder this user
// cannot write); then nothing is changed and the user is told
// kPackageManagerMessage.
bool MainFolderWritable(const std::string& mainFolder);
inline constexpr const char* kPackageManagerMessage =
    "The Tavolin folder cannot be changed by this program: updates of this installation come through the "
    "package manager of your system.";

// Gives the file local midnight of the listed day as its last-write time,
// its other times untouched. False when it cannot.
bool StampListedDate(const std::string& path, const CalendarDay& listed);

struct StagedFile {
  std::string downloaded;  // the verified file in the download folder
  // Its name in the main folder, or a subfolder's name, "\" and its name
  // there (a tour's picture).
  std::string name;
  CalendarDay listed;
};

// Replaces the files in mainFolder and its subfolders in one commit. A name
// given again (case aside) is taken once, the first time; a name is matched
// as the installed file spells it. True when every one is in place with its
// listed date; false, with error saying why, when the folders are as they
// were.
bool InstallTogether(const std::string& mainFolder, const std::vector<StagedFile>& files, std::string& error);

// Completes or undoes what an interrupted installation left in the main
// folder and its subfolders; run at every updater start before anything is
// compared, and by the main program's start.
void FinishInterruptedInstallation(const std::string& mainFolder);

}  // namespace tav::update
