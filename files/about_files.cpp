/*
 * Passes a caption with its text, a font flag and a folder path between programs through small
 * files. Texts are UTF-8 in memory and Windows-1252 on disk: WriteCodePageLines converts on the
 * way out, the two text readers on the way in. The flag goes through the list-file calls instead.
 */
#include "files/about_files.h"

#include <fstream>
#include <system_error>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/list_file.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

// The lines as they stand, each ended by CR LF, in the suite's code page,
// written over the file in place.
bool WriteCodePageLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += Utf8ToCp1252(l) + "\r\n";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << bytes;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

bool WriteAboutText(const fs::path& path, const std::string& caption, const std::string& text) {
  // A text of several lines goes in as one element; ReadAboutText later splits it at each of its
  // own breaks.
  return WriteCodePageLines(path, {caption, text});
}

ReadResult<AboutText> ReadAboutText(const fs::path& path) {
  std::string bytes, cause;
  if (!ReadFileContents(path, bytes, &cause)) return ReadFailure::OfFile(path, cause);
  if (bytes.empty()) return ReadFailure::OfFile(path, "the file is empty");
  const std::string text = Cp1252ToUtf8(bytes);

  AboutText about;
  bool first = true;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      about.caption = line;
      first = false;
    } else {
      about.lines.push_back(line);
    }
    // With "T\r\na\r\n" pos ends equal to the size after line "a"; without the final newline it
    // ends one beyond. Both stop the loop with no extra line.
    pos = end + 1;
  }
  return about;
}

bool WriteAboutTextFont(const fs::path& path, int flag) { return WriteLines(path.string(), {std::to_string(flag)}); }

int ReadAboutTextFont(const fs::path& path) {
  const auto items = ReadListItems(path.string());
  if (items.empty()) return 0;
  return WholeNumberItem(items[0]).value_or(0);
}

bool WriteDataFolderToDelete(const fs::path& path, const std::string& folder) {
  return WriteCodePageLines(path, {folder});
}

ReadResult<std::string> TakeDataFolderToDelete(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return ReadFailure::OfFile(path, "no regular file");
  std::string line;
  const bool read = ReadFirstLine(path.string(), line);
  // Stands between the read and its check: the line must be in memory before the file goes, and a
  // failed read must not skip the removal.
  fs::remove(path, ec);
  if (!read) return ReadFailure::OfFile(path, "no first line");
  return Cp1252ToUtf8(line);
}

}  // namespace tav
