#pragma once
// DATABASE.INP in the work folder, through which the main program tells the
// database program how to open: one line holding the mode, CR LF.
#include <cstdint>
#include <filesystem>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kDatabaseModeFile = "DATABASE.INP";

enum class DatabaseMode : int16_t {
  ViewOrEdit = 0,  // the user views and edits the database
  Retrieve = 1,    // data are retrieved for a new data set
};

// Replaces the file with the mode; false when it cannot be written.
bool WriteDatabaseModeFile(const std::filesystem::path& path, DatabaseMode mode);
// The mode the file holds; ViewOrEdit when there is no file. A file that
// cannot be read, or whose first line holds anything but 0 or 1, is a
// failure that says why.
ReadResult<DatabaseMode> ReadDatabaseModeFile(const std::filesystem::path& path);

}  // namespace tav
