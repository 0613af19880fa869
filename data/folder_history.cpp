#include "data/folder_history.h"

#include <filesystem>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/regular_file.h"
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

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit)) return lines;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string line(rest.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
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

std::vector<std::string> ReadFolderHistory() {
  std::vector<std::string> folders;
  for (std::string line : ReadLines(WorkFile(kHistoryFile))) {
    StripQuotes(line, 0);
    line = std::string(TrimBlanks(line));
    if (!line.empty()) folders.push_back(line);
  }
  return folders;
}

void UpdateFolderHistory() {
  const std::string history = WorkFile(kHistoryFile);
  if (FileExists(history) == 0) {
    std::error_code ec;
    CopyFileOver(WorkFile(kStartDirFile), history, ec);
  }
  std::vector<std::string> entries{HistoryForm(S().StartFolder)};
  int earlier = 0;
  for (const std::string& line : ReadFolderHistory()) {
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
  std::string bytes;
  for (const auto& u : unique) bytes += Quoted(u) + "\r\n";
  ReplaceFileContents(history, bytes);
}

bool WriteStartDirFile(const std::string& folder) {
  if (!WriteLines(WorkFile(kStartDirFile), {Quoted(folder)})) return false;
  std::error_code ec;
  CopyFileOver(WorkFile(kStartDirFile), WorkFile(kStartDirCopyFile), ec);
  return true;
}

void WriteStartDirFileOrSay(const std::string& folder) {
  if (WriteStartDirFile(folder)) return;
  ShowMessage("The file " + WorkFile(kStartDirFile) +
                  " cannot be written, so the programs started next may not start in " + folder + ".",
              48, "Start-up folder");
}

}  // namespace tav
