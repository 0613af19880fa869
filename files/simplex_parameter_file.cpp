/*
 * Builds the lines in memory first, so that the file is replaced by a single call, whose result
 * and cause go straight to the caller.
 */
#include "files/simplex_parameter_file.h"

#include "files/file_replace.h"
#include "files/handover_lines.h"

namespace tav {

bool WriteSimplexParameterFile(const std::filesystem::path& path, std::span<const double> values, std::string* cause) {
  std::string bytes;
  for (double v : values) bytes += WrittenNumber(v) + "\r\n";
  return ReplaceHandOverFileContents(path, bytes, cause);
}

}  // namespace tav
