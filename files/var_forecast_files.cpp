/*
 * Turns a forecast table into lines and back: four headings, then four lines a period. NaN stands
 * for an unknown value in memory and the missing-value code stands for it in the file, so writer
 * and reader must be given the same code.
 */
#include "files/var_forecast_files.h"

#include <cmath>

#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace tav {

std::string VarForecastTableName(VarForecastKind kind, int series) {
  return "FORECAST" + std::to_string(static_cast<int>(kind)) + "_" + FormatNum(series, "0000") + ".TMP";
}

bool WriteVarForecastTable(const std::filesystem::path& path, const VarForecastTable& table, double missingCode) {
  std::vector<std::string> lines;
  for (const std::string& h : table.headings) lines.push_back(WrittenText(h));
  // Only the realization and its error go through this; the period and the forecast are written as
  // they are.
  const auto known = [&](double v) { return WrittenNumber(std::isnan(v) ? missingCode : v); };
  for (const VarForecastTableRow& r : table.rows) {
    lines.push_back(WrittenNumber(r.period));
    lines.push_back(WrittenNumber(r.forecast));
    lines.push_back(known(r.realization));
    lines.push_back(known(r.error));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<VarForecastTable> ParseVarForecastTable(const std::vector<std::string>& lines,
                                                   const std::filesystem::path& path, double missingCode) {
  // Two periods make 4 + 2 * 4 = 12 lines. The four headings alone are accepted and give a table
  // without rows.
  if (lines.size() < 4 || lines.size() % 4 != 0) return ReadFailure::OfFile(path, "the file is cut short");
  VarForecastTable table;
  for (size_t h = 0; h < 4; ++h) table.headings[h] = TextOfLine(lines[h]);
  for (size_t at = 4; at < lines.size(); at += 4) {
    std::array<double, 4> v{};
    for (size_t c = 0; c < 4; ++c) {
      const auto x = NumberOfLine(lines[at + c]);
      if (!x) return ReadFailure::OfFile(path, "a table line is no number");
      v[c] = *x;
    }
    // An exact comparison, so a genuine realization or error equal to the code also becomes NaN.
    const auto known = [&](double x) { return x == missingCode ? std::nan("") : x; };
    table.rows.push_back({v[0], v[1], known(v[2]), known(v[3])});
  }
  return table;
}

ReadResult<VarForecastTable> ReadVarForecastTable(const std::filesystem::path& path, double missingCode) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  return ParseVarForecastTable(*lines, path, missingCode);
}

}  // namespace tav
