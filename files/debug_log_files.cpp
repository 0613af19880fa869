/*
 * Stores the model's display lines before an estimation and, after a failed evaluation, reads them
 * back to build the log. The definitions file must therefore be written before
 * WriteEvaluationDebugLog is called.
 */
#include "files/debug_log_files.h"

#include "files/handover_lines.h"
#include "text/core/numtext.h"
#include "text/nonlinear/debug_log.h"

namespace tav {

bool WriteDebugDefinitions(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::vector<std::string> written;
  written.reserve(lines.size());
  // One line out for each line in, in order, since the position of a line says which variable it
  // defines.
  for (const std::string& line : lines) written.push_back(WrittenText(line));
  return ReplaceWithLines(path, written);
}

ReadResult<std::vector<std::string>> ReadDebugDefinitions(const std::filesystem::path& path) {
  auto lines = ReadLines(path);
  if (!lines) return lines;
  // Lines are changed in place and blank ones kept, so the numbering survives.
  for (std::string& line : *lines) line = std::string(TrimBlanks(TextOfLine(line)));
  return lines;
}

bool WriteDebugLog(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  return ReplaceWithLines(path, lines);
}

bool WriteEvaluationDebugLog(const std::filesystem::path& definitions, const std::filesystem::path& log,
                             double observation, std::span<const double> b, std::span<const double> values,
                             int failingVariable, const std::string& failingText) {
  const auto lines = ReadDebugDefinitions(definitions);
  // Returning here leaves an earlier log untouched.
  if (!lines) return false;
  return WriteDebugLog(log, DebugLogLines(observation, b, values, failingVariable, *lines, failingText));
}

}  // namespace tav
