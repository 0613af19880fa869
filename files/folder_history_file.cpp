/*
 * Folder names become quoted lines and are parsed back, in memory or through the file. The file
 * functions only add reading and replacing to the two byte functions, so both routes agree on the
 * format. Order and duplicates pass through unchanged.
 */
#include "files/folder_history_file.h"

#include <string_view>

#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

std::string FolderHistoryBytes(const std::vector<std::string>& folders) {
  std::string bytes;
  for (const auto& f : folders) bytes += Quoted(f) + "\r\n";
  return bytes;
}

bool WriteFolderHistoryFile(const std::filesystem::path& path, const std::vector<std::string>& folders) {
  return ReplaceFileContents(path, FolderHistoryBytes(folders));
}

ReadResult<std::vector<std::string>> ReadFolderHistoryFile(const std::filesystem::path& path) {
  std::string bytes, cause;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit, &cause)) return ReadFailure::OfFile(path, cause);
  return FolderHistoryOfBytes(bytes);
}

std::vector<std::string> FolderHistoryOfBytes(std::string_view bytes) {
  std::vector<std::string> folders;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string line(rest.substr(0, end));
    // Dropped before the quotes are stripped, so that the closing quote is the last character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    StripQuotes(line, 0);
    line = std::string(TrimBlanks(line));
    if (!line.empty()) folders.push_back(line);
    // A last line without LF has been taken by now; going on would wrap end + 1 to 0 and loop
    // forever.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return folders;
}

}  // namespace tav
