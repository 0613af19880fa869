#pragma once
// The quarterly data files a monthly conversion leaves in the data folder:
// QUARTERLY.TXT in the space-delimited text format the text import reads
// (data/space_delimited_file.h) and QUARTERLY.CSV as the data set's CSV copy
// is written (common/dataset_files.h). Each holds the variable "Quarter"
// (year + quarter / 10) and the converted series in their order; a missing
// value is the marker in the text file and an empty field in the CSV file.
// Neither holds a data type or a first period: the quarters' dates are the
// values of "Quarter".
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "num/editing/quarterly_conversion.h"

namespace tav {

inline constexpr const char* kQuarterlyTextFileName = "QUARTERLY.TXT";
inline constexpr const char* kQuarterlyCsvFileName = "QUARTERLY.CSV";

// The CSV file's bytes (Windows-1252): ";" and decimal commas when
// decimalComma, else "," and decimal points. Empty when a value is beyond
// what the suite's number text can show.
std::optional<std::string> QuarterlyCsvBytes(const QuarterlySeries& quarters, const std::vector<std::string>& names,
                                             double missing, bool decimalComma);

// Each written beside path and renamed into place; false, with cause, when not.
bool WriteQuarterlyTextFile(const std::filesystem::path& path, const QuarterlySeries& quarters,
                            const std::vector<std::string>& names, double missing, std::string* cause = nullptr);
bool WriteQuarterlyCsvFile(const std::filesystem::path& path, const QuarterlySeries& quarters,
                           const std::vector<std::string>& names, double missing, bool decimalComma,
                           std::string* cause = nullptr);

}  // namespace tav
