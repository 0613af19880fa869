#pragma once
// Removing a data folder TAVOLIN.DAT when the user leaves the suite: deleting
// its files, or moving them into the trash folder TrashBin under the work
// folder, from where the user can take them back.
//
// The folder comes from a hand-over file, so it is checked before anything
// is touched: only a folder that really is a data folder of the suite is
// ever emptied, and only the files a plain listing shows (the ones the user
// was shown) are touched; nothing is deleted recursively.
#include <string>
#include <vector>

namespace tav::about {

inline constexpr const char* kTrashFolder = "TrashBin";

struct DataFolderCheck {
  bool ok = false;
  std::string reason;  // why the folder is refused, a sentence for the user
  std::string folder;  // when ok: the folder's real path, the one to work on
};

// A data folder may be removed when its path is absolute and has no "." or
// ".." component, its last component is TAVOLIN.DAT (any case), it is a real
// folder (not a link) holding INPUT1.RAN and INPUT2.RAN, it neither is nor
// contains the main folder or the work folder, and it is the data folder of
// the current start-up folder (currentDataFolder): the same folder once
// every link on either path is resolved. A hand-over file naming another
// project's data folder, directly or through a linked folder above it, is
// refused.
DataFolderCheck CheckDataFolder(const std::string& dataFolder, const std::string& mainFolder,
                                const std::string& workFolder, const std::string& currentDataFolder);

// The storage folder for a moved data folder: the work folder's TrashBin,
// then the data folder's path below the root (Linux has no drive letter to
// put first). When that folder already holds files of an earlier removal,
// " (2)", " (3)", ... is appended, so that nothing stored there is replaced.
std::string StorageFolder(const std::string& workFolder, const std::string& dataFolder);

// Names of the files a plain listing of the folder shows (hidden files,
// folders and special files are left out), sorted without regard to case.
std::vector<std::string> ListDataFiles(const std::string& folder);

struct RemovalResult {
  bool ok = true;
  std::string message;  // what went wrong and where the files are, for the user
};

// Moves the named files of the data folder into the storage folder (made
// with its parents), then removes the data folder when it is left empty.
// A file is renamed, or copied and checked before its original is deleted,
// so at every moment each file is whole in one of the two folders. Stops at
// the first file that cannot be moved.
RemovalResult MoveDataFolder(const std::string& dataFolder, const std::vector<std::string>& files,
                             const std::string& storageFolder);

// Deletes the named files of the data folder, then the folder when it is
// left empty.
RemovalResult DeleteDataFolder(const std::string& dataFolder, const std::vector<std::string>& files);

}  // namespace tav::about
