#pragma once
// HISTORY.TXT in the work folder: the start-up folders used recently, newest
// first, one folder a line between double quotes, lines ended by CR LF (a
// reader also takes LF).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kHistoryFile = "HISTORY.TXT";
// At most this many lines in HISTORY.TXT: the current folder and 9 earlier ones.
inline constexpr int kHistoryLines = 10;

// Replaces the file with the folders, written beside it and renamed into
// place; false, with the old file whole, on a failure.
bool WriteFolderHistoryFile(const std::filesystem::path& path, const std::vector<std::string>& folders);
// The folders in file order, quotes stripped and trimmed, empty lines left
// out; a failure when the file cannot be read.
ReadResult<std::vector<std::string>> ReadFolderHistoryFile(const std::filesystem::path& path);
// The file's bytes for the folders, as the writer writes them, and the
// folders of a file's bytes, as the reader takes them: for a caller that
// reads the file once and writes it only where it changes.
std::string FolderHistoryBytes(const std::vector<std::string>& folders);
std::vector<std::string> FolderHistoryOfBytes(std::string_view bytes);

}  // namespace tav
