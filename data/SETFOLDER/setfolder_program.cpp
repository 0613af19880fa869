#include "data/SETFOLDER/setfolder_program.h"
#include "platform/files.h"

#include <filesystem>

#include "common/folders.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "data/installation.h"
#include "files/file_replace.h"
#include "files/list_file.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

std::string WithoutFinalSeparator(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> RecentStartFolders() {
  const std::string history = InFolder(S().WorkFolder, kHistoryFile);
  if (FileExists(history) == 0) {
    std::error_code ec;
    fs::copy_file(InFolder(S().WorkFolder, kStartDirFile), history, fs::copy_options::overwrite_existing, ec);
  }
  const std::string current = WithoutFinalSeparator(S().StartFolder);
  std::vector<std::string> out;
  for (const std::string& line : ReadFolderHistory()) {
    if (out.size() == 10) break;
    const std::string folder = WithoutFinalSeparator(line);
    if (folder.empty() || folder == current) continue;
    std::error_code ec;
    if (fs::is_directory(ui::ResolveCase(ui::JoinPath(folder, kDataFolder)), ec)) out.push_back(folder);
  }
  return out;
}

void RewriteFolderHistory(const std::vector<std::string>& folders) {
  (void)WriteFolderHistoryFile(InFolder(S().WorkFolder, kHistoryFile), folders);
}

bool ChooseStartFolder(const std::string& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
  if (ec || !WriteStartDirFile(folder)) return false;
  std::string start = folder;
  if (start.empty() || start.back() != '/') start.push_back('/');
  S().StartFolder = start;
  S().StartDrive = DriveOf(folder);
  return true;
}

void LeaveSetFolder() {
  const std::string folder = InitialStartFolder().empty() ? S().StartFolder : InitialStartFolder();
  S().StartFolder = folder;
  S().StartDrive = DriveOf(folder);
  WriteStartDirFileOrSay(folder);
  std::error_code ec;
  fs::current_path(folder, ec);
  EndModule();
}

}  // namespace tav
