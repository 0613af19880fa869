#pragma once
// INTEGRATION.TXT: the grid size of the numerical integrals that the
// nonlinear programs' integration form keeps as the user's default, one
// whole number on a line ended by CR LF.
#include <cstdint>
#include <filesystem>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kIntegrationGridFile = "INTEGRATION.TXT";
inline constexpr int16_t kDefaultIntegrationGrid = 500;

// The first value of the file's first line as a 16-bit whole number (a
// fraction rounded half to even); 500 when the file is missing or its first
// line holds no value. A file that cannot be read, or whose first value is
// no number or lies outside the 16-bit range, is a failure that says why.
ReadResult<int16_t> ReadIntegrationGridFile(const std::filesystem::path& path);
// Replaces the file with m in plain digits on one line; false on failure.
bool WriteIntegrationGridFile(const std::filesystem::path& path, int16_t m);

}  // namespace tav
