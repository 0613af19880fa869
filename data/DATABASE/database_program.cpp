#include "data/DATABASE/database_program.h"

#include <filesystem>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "data/installation.h"
#include "files/list_file.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

DatabaseProgramState& DatabaseProgram() {
  static DatabaseProgramState state;
  return state;
}

ReadResult<DatabaseMode> ReadDatabaseMode() {
  return ReadDatabaseModeFile(InFolder(S().WorkFolder, kDatabaseModeFile));
}

std::string DatabaseFolder() {
  static const std::string folder = [] {
    std::string main = S().MainFolder;
    if (FolderIsWritable(main)) return main;
    std::string own = UserDataFolder();
    MakeDirPath(own);
    // Each pair is copied whole or not at all: one file beside another's
    // partner would be a database of mixed records.
    for (const auto& [from, to] :
         {std::pair{WorkingPair(main), WorkingPair(own)}, {BackupPair(main), BackupPair(own)}}) {
      std::error_code ec;
      const bool none = !fs::exists(to.path1(), ec) && !fs::exists(to.path2(), ec);
      std::string error;
      if (none && fs::exists(from.path1(), ec) && fs::exists(from.path2(), ec) && !CopyDatabasePair(from, to, &error)) {
        std::string text = "The database files could not be copied to " + own;
        text += " (" + error + ").";
        ShowMessage(text, 0, "Tavolin module " + ProgramName());
      }
    }
    return own;
  }();
  return folder;
}

DatabasePair ProgramWorkingPair() { return WorkingPair(DatabaseFolder()); }
DatabasePair ProgramBackupPair() { return BackupPair(DatabaseFolder()); }

std::string DataTypeWords(int dataType) {
  switch (dataType) {
    case 0:
      return "cross-section data";
    case 1:
      return "annual time series";
    case 2:
      return "quarterly time series";
    case 3:
      return "monthly time series";
    default:
      return "other time series";
  }
}

void LeaveDatabaseProgram() {
  std::error_code ec;
  fs::current_path(S().StartFolder, ec);
  fs::remove(InFolder(S().WorkFolder, kDatabaseModeFile), ec);
  DeleteStagedFiles();
  const std::string folder = InitialStartFolder().empty() ? S().StartFolder : InitialStartFolder();
  S().StartFolder = folder;
  S().StartDrive = DriveOf(folder);
  WriteStartDirFileOrSay(folder);
  fs::current_path(folder, ec);
  EndModule();
}

}  // namespace tav
