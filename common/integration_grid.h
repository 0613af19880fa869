#pragma once
// The grid size of the numerical integrals (INTEGRATION.TXT): the
// nonlinear programs' integration form reads and keeps the user's default in
// the work folder.
#include <cstdint>
#include <string>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kIntegrationGridFile = "INTEGRATION.TXT";
inline constexpr int16_t kDefaultIntegrationGrid = 500;

// The first value of the file's first line as a 16-bit whole number (a
// fraction rounded half to even); 500 when the file is missing or its first
// line holds no value. A file that cannot be read, or whose first value is
// no number or lies outside the 16-bit range, is a failure that says why.
ReadResult<int16_t> ReadNumericalIntegrationGrid(const std::string& folder);
// The same for the running program's main folder.
ReadResult<int16_t> ReadNumericalIntegrationGrid();
// Replaces the folder's file with m in plain digits on one line; false on failure.
bool WriteNumericalIntegrationGrid(const std::string& folder, int16_t m);

}  // namespace tav
