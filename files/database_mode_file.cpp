#include "files/database_mode_file.h"

#include <string>
#include <system_error>

#include "files/file_replace.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

bool WriteDatabaseModeFile(const std::filesystem::path& path, DatabaseMode mode) {
  return ReplaceFileContents(path, std::to_string(static_cast<int>(mode)) + "\r\n");
}

ReadResult<DatabaseMode> ReadDatabaseModeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return DatabaseMode::ViewOrEdit;
  std::string bytes, cause;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit, &cause)) return ReadFailure::OfFile(path, cause);
  // A blank line reads as 0, as the file of a version that wrote nothing for
  // the view did.
  const NumberReading mode = ReadNumber(bytes.substr(0, bytes.find_first_of("\r\n")));
  if (mode.valid && mode.value == 0) return DatabaseMode::ViewOrEdit;
  if (mode.valid && mode.value == 1) return DatabaseMode::Retrieve;
  return ReadFailure::OfFile(path, "it holds no mode 0 or 1");
}

}  // namespace tav
