#include "common/integration_grid.h"

#include <cmath>
#include <vector>

#include "common/folders.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "text/core/numtext.h"

namespace tav {

int16_t ReadNumericalIntegrationGrid(const std::string& mainFolder) {
  const std::string path = InFolder(mainFolder, kIntegrationGridFile);
  std::string line;
  if (FileExists(path) == 0 || !ReadFirstLine(path, line)) return kDefaultIntegrationGrid;
  const std::vector<std::string> items = ListItemsOfLine(line);
  if (items.empty()) return kDefaultIntegrationGrid;
  const std::string_view item = TrimBlanks(items.front());
  if (item.empty()) return kDefaultIntegrationGrid;
  const NumberReading number = ReadNumber(item);
  if (!number.valid) return kDefaultIntegrationGrid;
  const double whole = std::nearbyint(number.value);  // the default rounding mode: halves to even
  if (whole < -32768 || whole > 32767) return kDefaultIntegrationGrid;
  return static_cast<int16_t>(whole);
}

int16_t ReadNumericalIntegrationGrid() { return ReadNumericalIntegrationGrid(S().MainFolder); }

bool WriteNumericalIntegrationGrid(const std::string& folder, int16_t m) {
  return ReplaceFileContents(InFolder(folder, kIntegrationGridFile), std::to_string(m) + "\r\n");
}

}  // namespace tav
