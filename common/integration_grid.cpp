#include "common/integration_grid.h"

#include <cmath>
#include <vector>

#include "common/folders.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"

namespace tav {

ReadResult<int16_t> ReadNumericalIntegrationGrid(const std::string& folder) {
  const std::string path = InFolder(folder, kIntegrationGridFile);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return kDefaultIntegrationGrid;
  std::string bytes, cause;
  if (!ReadRegularFile(path, bytes, kSessionFileLimit, &cause)) return ReadFailure::OfFile(path, cause);
  const std::vector<std::string> items = ListItemsOfLine(bytes.substr(0, bytes.find_first_of("\r\n")));
  const std::string_view item = items.empty() ? std::string_view{} : TrimBlanks(items.front());
  if (item.empty()) return kDefaultIntegrationGrid;
  const NumberReading number = ReadNumber(item);
  if (!number.valid) return ReadFailure::OfFile(path, "its first value is no number");
  const double whole = std::nearbyint(number.value);  // the default rounding mode: halves to even
  if (whole < -32768 || whole > 32767) return ReadFailure::OfFile(path, "its first value is out of range");
  return static_cast<int16_t>(whole);
}

ReadResult<int16_t> ReadNumericalIntegrationGrid() { return ReadNumericalIntegrationGrid(S().MainFolder); }

bool WriteNumericalIntegrationGrid(const std::string& folder, int16_t m) {
  return ReplaceFileContents(InFolder(folder, kIntegrationGridFile), std::to_string(m) + "\r\n");
}

}  // namespace tav
