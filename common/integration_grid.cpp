#include "common/integration_grid.h"

#include "common/folders.h"
#include "common/session.h"

namespace tav {

ReadResult<int16_t> ReadNumericalIntegrationGrid(const std::string& folder) {
  return ReadIntegrationGridFile(InFolder(folder, kIntegrationGridFile));
}

ReadResult<int16_t> ReadNumericalIntegrationGrid() { return ReadNumericalIntegrationGrid(S().MainFolder); }

bool WriteNumericalIntegrationGrid(const std::string& folder, int16_t m) {
  return WriteIntegrationGridFile(InFolder(folder, kIntegrationGridFile), m);
}

}  // namespace tav
