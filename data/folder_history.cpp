#include "data/folder_history.h"

#include <filesystem>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "files/write_failure.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

std::string WorkFile(const char* name) { return InFolder(S().WorkFolder, name); }

// A folder as HISTORY.TXT keeps it: trimmed, without one trailing separator
// (the root stays "/", which has nothing else to stand for it).
std::string HistoryForm(std::string folder) {
  folder = std::string(TrimBlanks(folder));
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

void DeleteStagedFiles() {
  // Only the staged data set: the work folder may hold anything else the
  // user or another program put there.
  for (const char* name : {kCsvFileName, kValuesFileName, kNamesFileName}) {
    const std::string path = WorkFile(name);
    if (FileExists(path) == 1) {
      std::error_code ec;
      fs::remove(path, ec);
    }
  }
}

std::vector<std::string> ReadFolderHistory() { return ReadFolderHistoryFile(WorkFile(kHistoryFile)).value_or({}); }

void UpdateFolderHistory() {
  const std::string history = WorkFile(kHistoryFile);
  // One read of the file tells whether it holds a line, gives its folders
  // and, at the end, whether the update changes it: on a network share each
  // look at it is a few round trips.
  std::string bytes;
  if (!ReadRegularFile(history, bytes, kSessionFileLimit) || bytes.empty()) {
    std::error_code ec;
    CopyFileOver(WorkFile(kStartDirFile), history, ec);
    if (!ReadRegularFile(history, bytes, kSessionFileLimit)) bytes.clear();
  }
  std::vector<std::string> entries{HistoryForm(S().StartFolder)};
  int earlier = 0;
  for (const std::string& line : FolderHistoryOfBytes(bytes)) {
    if (earlier >= kHistoryLines) break;
    const std::string folder = HistoryForm(line);
    if (FolderExists(ui::JoinPath(folder, kDataFolder)) == 1) {
      entries.push_back(folder);
      ++earlier;
    }
  }
  // Folder names are case-sensitive here: only the same spelling is the
  // same folder. The first occurrence stays, so the current folder leads.
  std::vector<std::string> unique;
  for (const auto& e : entries) {
    bool seen = false;
    for (const auto& u : unique) seen = seen || u == e;
    if (!seen) unique.push_back(e);
  }
  if (unique.size() > static_cast<size_t>(kHistoryLines)) unique.resize(kHistoryLines);
  if (FolderHistoryBytes(unique) != bytes) (void)WriteFolderHistoryFile(history, unique);
}

bool WriteStartDirFile(const std::string& folder) {
  if (!WriteLines(WorkFile(kStartDirFile), {Quoted(folder)})) return false;
  std::error_code ec;
  CopyFileOver(WorkFile(kStartDirFile), WorkFile(kStartDirCopyFile), ec);
  return true;
}

void WriteStartDirFileOrSay(const std::string& folder) {
  if (WriteStartDirFile(folder)) return;
  ShowMessage("The file " + WorkFile(kStartDirFile) + " cannot be written" +
                  WriteFailureSuffix(WorkFile(kStartDirFile)) + ", so the programs started next may not start in " +
                  folder + ".",
              48, "Start-up folder");
}

}  // namespace tav
