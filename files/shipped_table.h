#pragma once
// What the shipped tables of simulated quantiles share: fixed-length
// records of little-endian floats in the main folder, and the text form in
// which the sources keep them ("#" lines of comment, then "replications R",
// then the table's own lines), from which the build writes the file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

// The bytes of records first to first + count - 1 (from 1). A missing file,
// or one too short to hold them, is a failure with its cause.
ReadResult<std::vector<char>> ReadTableRecords(const std::filesystem::path& table, int recordBytes, int first,
                                               int count);

// The comment, each of its lines behind "# ", and the replications line.
std::string TableSourceHead(std::string_view comment, int replications);

struct TableSourceBody {
  int replications = 0;
  std::vector<std::string_view> lines;  // the lines after the replications line, blank and comment lines left out
};
// None when the first line that is no comment is not "replications R" with R
// above zero.
std::optional<TableSourceBody> SplitTableSource(std::string_view text);

}  // namespace tav
