#pragma once
// The grid size of the numerical integrals (INTEGRATION.TXT, read and
// written in files/integration_grid_file.h) in a folder of the session.
#include <cstdint>
#include <string>

#include "files/integration_grid_file.h"
#include "files/read_failure.h"

namespace tav {

// The folder's file, as ReadIntegrationGridFile reads it.
ReadResult<int16_t> ReadNumericalIntegrationGrid(const std::string& folder);
// The same for the running program's main folder.
ReadResult<int16_t> ReadNumericalIntegrationGrid();
// Replaces the folder's file with m in plain digits on one line; false on failure.
bool WriteNumericalIntegrationGrid(const std::string& folder, int16_t m);

}  // namespace tav
