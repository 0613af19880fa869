/*
 * Both notes pass through one pair of helpers: the writer adds a line end after the text and the
 * reader leaves it off again, so a text with CR LF between its lines comes back as it was.
 */
#include "files/selection_files.h"

#include <string_view>
#include <vector>

#include "files/file_replace.h"
#include "files/handover_lines.h"

namespace tav {

namespace {

bool WriteTextLines(const std::filesystem::path& path, std::string_view text) {
  std::string bytes(text);
  bytes += "\r\n";
  return ReplaceHandOverFileContents(path, bytes);
}

ReadResult<std::string> ReadTextLines(const std::filesystem::path& path) {
  const ReadResult<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::string text;
  for (size_t i = 0; i < lines->size(); ++i) {
    // Put before each line but the first, so that none trails; lines "a" and "b" give "a", CR LF,
    // "b".
    if (i > 0) text += "\r\n";
    text += (*lines)[i];
  }
  return text;
}

}  // namespace

bool WriteSimplexSolutionFile(const std::filesystem::path& path, const std::string& text) {
  return WriteTextLines(path, text);
}
bool WriteSimplexMethodNoteFile(const std::filesystem::path& path, const std::string& text) {
  return WriteTextLines(path, text);
}
ReadResult<std::string> ReadSimplexSolutionFile(const std::filesystem::path& path) { return ReadTextLines(path); }
ReadResult<std::string> ReadSimplexMethodNoteFile(const std::filesystem::path& path) { return ReadTextLines(path); }

}  // namespace tav
