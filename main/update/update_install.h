#pragma once
// Putting downloaded files into the main folder: all of them or none. The
// files are staged in a folder of their own inside the main folder, given
// their listed dates and the permissions of the files they replace, and
// then renamed into place together through the commit journal
// (common/dataset_commit.h): a failure on the way puts the old files back,
// and a journal that an updater killed in the middle leaves is completed by
// the next start, so the main folder always holds one release whole.
#include <string>
#include <vector>

#include "files/update_dates.h"

namespace tav::update {

// A private folder for downloads (mode 0700, a fresh name under the system's
// temporary folder); empty when none can be made.
std::string MakePrivateDownloadFolder();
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
  std::string name;        // its name in the main folder
  CalendarDay listed;
};

// Replaces the files in mainFolder together. True when every one is in
// place with its listed date; false, with error saying why, when the main
// folder is as it was.
bool InstallTogether(const std::string& mainFolder, const std::vector<StagedFile>& files, std::string& error);

// Completes or undoes what an interrupted installation left in the main
// folder; run at every updater start before anything is compared.
void FinishInterruptedInstallation(const std::string& mainFolder);

}  // namespace tav::update
