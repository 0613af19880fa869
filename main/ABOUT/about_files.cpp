/*
 * Reads the hand-over files from the work folder and turns their Windows-1252 bytes into UTF-8.
 * Missing files come back as an empty optional or 0, so the caller needs no separate existence
 * test.
 */
#include "main/ABOUT/about_files.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/folders.h"
#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "text/core/numtext.h"

namespace tav::about {
namespace fs = std::filesystem;

std::optional<AboutText> ReadAboutText(const std::string& workFolder) {
  const std::string path = InFolder(workFolder, kAboutTextFile);
  if (FileExists(path) != 1) return std::nullopt;
  std::string bytes;
  if (!ReadFileContents(path, bytes)) return std::nullopt;
  const std::string text = Cp1252ToUtf8(bytes);

  AboutText about;
  bool first = true;
  size_t pos = 0;
  // Each pass takes one line and steps past its line feed. "A\r\nB\r\n" gives caption "A" and
  // lines {"B"}: after the last line feed pos equals the size, so no empty line follows.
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
    pos = end + 1;
  }
  return about;
}

int ReadAboutTextFont(const std::string& workFolder) {
  const auto items = ReadListItems(InFolder(workFolder, kAboutFontFile));
  if (items.empty()) return 0;
  return WholeNumberItem(items[0]).value_or(0);
}

std::optional<std::string> TakeDataFolderToDelete(const std::string& workFolder) {
  const std::string path = InFolder(workFolder, kDeleteDataFolderFile);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::string line;
  const bool read = ReadFirstLine(path, line);
  // Deleted before the read result is looked at, so a failed read also uses up the request.
  fs::remove(path, ec);
  if (!read) return std::nullopt;
  return Cp1252ToUtf8(line);
}

}  // namespace tav::about
