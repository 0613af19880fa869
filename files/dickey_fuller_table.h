#pragma once
// TAVOLIN.DB3 in the main folder: the table of Dickey-Fuller quantiles the
// suite ships and no program writes. 10000 records of 24 bytes, six
// little-endian 32-bit floats each (columns 1 to 6 at offsets 0, 4, ...,
// 20); record r (from 1) holds the quantiles of order r / 10000
// (num/distributions/dickey_fuller.h says what the columns are).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kDickeyFullerTableFile = "TAVOLIN.DB3";
inline constexpr int kDickeyFullerRecordBytes = 24;

// One record, 1 to 10000. A missing file, or one too short to hold the
// record, is a failure with its cause.
ReadResult<std::array<float, 6>> ReadDickeyFullerRecord(const std::filesystem::path& table, int record);
// One column (1 to 6) of every record, in order; a file with fewer than
// 10000 records is a failure.
ReadResult<std::vector<float>> ReadDickeyFullerColumn(const std::filesystem::path& table, int column);

// The table's bytes for the records given (each six values), for tests and
// the generator of the table.
std::vector<char> DickeyFullerTableBytes(const std::vector<std::array<float, 6>>& records);

// The table as the sources keep it, from which the build writes the file:
// lines of text, "#" lines a comment, then "replications R" (the draws of
// the simulation that made it), the first record's six values in units of
// 0.0001 and, a line each, every further record's six differences to the
// record before in the same units. Quantiles rounded to 0.0001 lose nothing
// a lookup prints, and the differences of a smooth table are short.
struct DickeyFullerTableSource {
  std::vector<std::array<float, 6>> records;
  int replications = 0;
};
std::string DickeyFullerTableText(const DickeyFullerTableSource& table, std::string_view comment);
// None when a line is no such line or there are not 10000 records.
std::optional<DickeyFullerTableSource> ParseDickeyFullerTableText(std::string_view text);

}  // namespace tav
