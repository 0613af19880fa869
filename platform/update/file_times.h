#pragma once
// A file's last-write time, read and set without touching its other times.
#include <ctime>
#include <optional>
#include <string>

namespace tav::ui {

std::optional<std::time_t> LastWriteTime(const std::string& path);
// Sets the last-write time of an existing regular file, leaving its
// last-access time as it is; false when the file is missing, is no regular
// file or may not be changed.
bool SetLastWriteTime(const std::string& path, std::time_t when);

}  // namespace tav::ui
