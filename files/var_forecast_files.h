#pragma once
// The forecast tables of a VAR in the data folder, one file a series and
// kind of forecast: FORECAST1_nnnn.TMP (one-step-ahead) and
// FORECAST2_nnnn.TMP (recursive), nnnn the series' number from 1 in four
// digits. One item a line, CR LF: the quoted period heading and the quoted
// forecast, realization and error headings; then four lines a period: its
// label as a number, the forecast, the realization and the error. A
// realization that is not known, and its error, are written as the data
// set's missing-value code.
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"
#include "text/var/var_forecast_text.h"

namespace tav {

enum class VarForecastKind { OneStep = 1, Recursive = 2 };

// The file's name, "FORECAST1_0001.TMP" for the one-step forecasts of the first series.
std::string VarForecastTableName(VarForecastKind kind, int series);

struct VarForecastTable {
  std::array<std::string, 4> headings;    // period, forecast, realization, error
  std::vector<VarForecastTableRow> rows;  // NaN where not known
};

bool WriteVarForecastTable(const std::filesystem::path& path, const VarForecastTable& table, double missingCode);
// The missing-value code becomes NaN again. A failure, with its cause, when
// the file is missing, cut short, or a period line is no number.
ReadResult<VarForecastTable> ParseVarForecastTable(const std::vector<std::string>& lines,
                                                   const std::filesystem::path& path, double missingCode);
ReadResult<VarForecastTable> ReadVarForecastTable(const std::filesystem::path& path, double missingCode);

}  // namespace tav
