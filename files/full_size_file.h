#pragma once
// The frame's size mode that every program leaves for the next, in the work
// folder: one whole number on a line ended by CR LF, 1 when the frame fills
// the screen, 0 when it has its normal size.
#include <filesystem>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kFullSizeFile = "fullsize.txt";
// The same mode handed to the updaters, in the main folder's TEMP, in the
// spelling they are given it.
inline constexpr const char* kUpdaterFullSizeFile = "FULLSIZE.TXT";

bool WriteFullSizeFile(const std::filesystem::path& path, int mode);
// The first item as a whole number, whatever its value (the callers say which
// they take); a failure when the file is missing, unreadable or empty, or its
// first item is no whole number.
ReadResult<int> ReadFullSizeFile(const std::filesystem::path& path);

}  // namespace tav
