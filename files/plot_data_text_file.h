#pragma once
// The plot-data text files that users bring to FILEVIEW (the formats are
// checked in text/plotting/plot_data_check.h). Such a file may come from
// anywhere, so it is read only when it is a regular file within limits far
// above what a text of the formats holds (at most 32767 values, one or a
// row of them a line), so that a huge file is refused before it takes the
// program's time and memory.
#include <cstddef>
#include <filesystem>
#include <string>

#include "files/read_failure.h"

namespace tav {

inline constexpr std::size_t kPlotDataFileLimit = std::size_t{4} << 20;
inline constexpr std::size_t kPlotDataLineLimit = std::size_t{256} << 10;

// The lines of the file with the blanks around each removed, each ended by
// CR LF (a user's last line may have no end). A failure, with its cause,
// when the file cannot be read or it or one of its lines is beyond the
// limits above.
ReadResult<std::string> ReadPlotDataText(const std::filesystem::path& path);

}  // namespace tav
