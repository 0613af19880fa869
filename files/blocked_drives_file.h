#pragma once
// BLOCKD.TXT in the main folder: the volumes (mount points) on which the
// network administrator allows no user folder. The count on the first line,
// then one quoted volume a line, CR LF line ends; the file exists only while
// at least one volume is blocked.
#include <filesystem>
#include <string>
#include <vector>

namespace tav {

inline constexpr const char* kBlockedDrivesFile = "BLOCKD.TXT";

// The blocked volumes; none when the file is missing or any item of it
// cannot be read (a count below 1, too few lines).
std::vector<std::string> ReadBlockedDrives(const std::filesystem::path& path);
// Writes the list (at least one volume), replacing the file whole; false on
// failure, the old file then left as it was.
bool WriteBlockedDrives(const std::filesystem::path& path, const std::vector<std::string>& drives);

}  // namespace tav
