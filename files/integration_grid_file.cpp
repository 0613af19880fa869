/*
 * Reads and writes the one number of the grid file, where a missing file or a blank first value
 * means the default and an unusable one is a failure.
 */
#include "files/integration_grid_file.h"

#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

ReadResult<int16_t> ReadIntegrationGridFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Looks at a link itself, not its target, so a link that leads nowhere does not count as a
  // missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return kDefaultIntegrationGrid;
  std::string bytes, cause;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit, &cause)) return ReadFailure::OfFile(path, cause);
  // A line without an end is taken too: substr then runs to the last byte.
  const std::vector<std::string> items = ListItemsOfLine(bytes.substr(0, bytes.find_first_of("\r\n")));
  const std::string_view item = items.empty() ? std::string_view{} : TrimBlanks(items.front());
  if (item.empty()) return kDefaultIntegrationGrid;
  const NumberReading number = ReadNumber(item);
  if (!number.valid) return ReadFailure::OfFile(path, "its first value is no number");
  const double whole = std::nearbyint(number.value);  // the default rounding mode: halves to even
  // Tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and is refused.
  if (whole < -32768 || whole > 32767) return ReadFailure::OfFile(path, "its first value is out of range");
  return static_cast<int16_t>(whole);
}

bool WriteIntegrationGridFile(const std::filesystem::path& path, int16_t m) {
  return ReplaceFileContents(path, std::to_string(m) + "\r\n");
}

}  // namespace tav
