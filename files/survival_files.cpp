/*
 * Turns the sample flags into lines of 1 and 0 and back, with no count in the file: the number of
 * lines is the number of observations.
 */
#include "files/survival_files.h"

#include <string>

#include "files/file_replace.h"
#include "files/handover_lines.h"

namespace tav {

bool WriteSubsampleFile(const std::filesystem::path& path, const std::vector<bool>& inSample) {
  std::string bytes;
  bytes.reserve(3 * inSample.size() + 2);
  // The line end goes before each flag but the first, and the last one follows at the write: flags
  // 1, 0 give six bytes.
  for (size_t t = 0; t < inSample.size(); ++t) bytes += std::string(t ? "\r\n" : "") + (inSample[t] ? "1" : "0");
  return ReplaceHandOverFileContents(path, bytes + "\r\n");
}

ReadResult<std::vector<bool>> ReadSubsampleFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  std::vector<bool> inSample;
  inSample.reserve(lines->size());
  for (const std::string& line : *lines) {
    if (line != "0" && line != "1") return ReadFailure::OfFile(path, "a line is neither 0 nor 1");
    inSample.push_back(line == "1");
  }
  return inSample;
}

}  // namespace tav
