#pragma once
// TAVOLIN.DB4 in the main folder: the quantiles of the complex unit root
// statistic that the suite ships and no program writes. 10000 records of 80
// bytes, twenty little-endian 32-bit floats each; float m (from 1) of record
// k (from 1) is the quantile of order k / 10000 for a test of m cycles
// (num/unitroot/complex_root_simulation.h says how they were made).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kComplexRootTableFile = "TAVOLIN.DB4";
inline constexpr int kComplexRootTableColumns = 20;
inline constexpr int kComplexRootRecordBytes = 4 * kComplexRootTableColumns;

// Column m (1 to 20) of every record, in order. A missing file, or one
// shorter than 10000 records, is a failure with its cause.
ReadResult<std::vector<float>> ReadComplexRootColumn(const std::filesystem::path& table, int column);

// The table as the sources keep it, from which the build writes the file:
// lines of text, "#" lines a comment, then "replications R", a line
// "draws m v1 v2 ..." for each column with the statistics of the
// simulation's first replications (so that a short run can be checked to
// repeat them), the first record's twenty values in units of 1e-7 and, a
// line each, every further record's differences to the record before in the
// same units.
struct ComplexRootTableSource {
  int replications = 0;
  std::vector<std::vector<float>> firstDraws;  // per column
  std::vector<std::vector<float>> columns;     // 20 columns of 10000 quantiles
};
std::string ComplexRootTableText(const ComplexRootTableSource& table, std::string_view comment);
// None when a line is no such line, or there are not 20 columns of 10000.
std::optional<ComplexRootTableSource> ParseComplexRootTableText(std::string_view text);

// The file's bytes for 20 columns of equal length.
std::vector<char> ComplexRootTableBytes(const std::vector<std::vector<float>>& columns);

}  // namespace tav
