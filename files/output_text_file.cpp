#include "files/output_text_file.h"

#include <cstddef>
#include <system_error>

#include "files/append_file.h"
#include "files/regular_file.h"

namespace tav {

std::filesystem::path KeptOutputPath(const std::filesystem::path& outputText) {
  return outputText.parent_path() / kKeptOutputFile;
}

bool AppendToOutputFile(const std::filesystem::path& outputText, std::string_view bytes, std::string* cause) {
  const std::filesystem::path keptPath = KeptOutputPath(outputText);
  std::string kept;
  std::error_code ec;
  const bool hasKept = std::filesystem::exists(std::filesystem::symlink_status(keptPath, ec));
  if (hasKept && !ReadRegularFile(keptPath, kept, std::size_t{1} << 30, cause)) {
    // What is kept cannot be read: appending after it would put this text
    // in front of an older one that may come back.
    if (cause) *cause = "the text kept in " + keptPath.filename().string() + " cannot be read: " + *cause;
    return false;
  }
  if (kept.empty()) return AppendToRegularFile(outputText, bytes, cause);
  if (!AppendToRegularFile(outputText, kept + std::string(bytes), cause)) return false;
  std::filesystem::remove(keptPath, ec);
  return true;
}

bool KeepForOutputFile(const std::filesystem::path& outputText, std::string_view bytes, std::string* cause) {
  return AppendToRegularFile(KeptOutputPath(outputText), bytes, cause);
}

}  // namespace tav
