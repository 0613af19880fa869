/*
 * Stores lists of quoted texts and a single count, one value a line, through the shared line
 * helpers. Both writers replace the whole file.
 */
#include "files/momfit_files.h"

#include <optional>

#include "files/handover_lines.h"

namespace tav {

bool WriteQuotedLinesFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::vector<std::string> written;
  written.reserve(lines.size());
  for (const std::string& line : lines) written.push_back(WrittenText(line));
  return ReplaceWithLines(path, written);
}

ReadResult<std::vector<std::string>> ReadQuotedLinesFile(const std::filesystem::path& path) {
  auto lines = ReadLines(path);
  if (!lines) return lines;
  // Each line is unquoted in place, so order and number stay as in the file; a list without lines
  // is returned as a success.
  for (std::string& line : *lines) line = TextOfLine(line);
  return lines;
}

bool WriteCommonParameterCount(const std::filesystem::path& path, int count) {
  return ReplaceWithLines(path, {WrittenInteger(count)});
}

ReadResult<int> ReadCommonParameterCount(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  // The first line alone is parsed; lines after it have no effect.
  const std::optional<int> count = IntegerOfLine(lines->front());
  if (!count) return ReadFailure::OfFile(path, "the count is no whole number");
  return *count;
}

}  // namespace tav
