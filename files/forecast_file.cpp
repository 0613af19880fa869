/*
 * Turns forecast records into pairs of text lines and back, the label on the first line and four
 * comma-parted values on the second. The writer gathers all lines before it replaces the file in
 * one call. The reader gives the records of the whole file or a failure, not the part read so far.
 */
#include "files/forecast_file.h"

#include <sstream>
#include <string>

#include "files/handover_lines.h"

namespace tav {

bool WriteForecastFile(const std::filesystem::path& path, const std::vector<ForecastRecord>& records) {
  std::vector<std::string> lines;
  for (const ForecastRecord& r : records) {
    lines.push_back(WrittenText(r.label));
    lines.push_back(WrittenNumber(r.realization) + "," + WrittenNumber(r.forecast) + "," +
                    WrittenNumber(r.standardError) + "," + WrittenInteger(r.observed));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<std::vector<ForecastRecord>> ReadForecastFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  // Checked before the loop, so that line i + 1 exists for every even i below.
  if (lines->size() % 2 != 0) return ReadFailure::OfFile(path, "the last label has no values");
  std::vector<ForecastRecord> records;
  for (size_t i = 0; i < lines->size(); i += 2) {
    ForecastRecord r;
    r.label = TextOfLine((*lines)[i]);
    std::vector<std::string> fields;
    std::stringstream cells((*lines)[i + 1]);
    std::string cell;
    while (std::getline(cells, cell, ',')) fields.push_back(cell);
    // getline gives no field after a final comma, so "1,2,3," counts three and is refused.
    if (fields.size() != 4) return ReadFailure::OfFile(path, "a values line does not hold four values");
    const auto y = NumberOfLine(fields[0]), f = NumberOfLine(fields[1]), se = NumberOfLine(fields[2]);
    const auto observed = IntegerOfLine(fields[3]);
    if (!y || !f || !se || !observed || (*observed != 0 && *observed != 1))
      return ReadFailure::OfFile(path, "a values line is not three numbers and a 0 or 1");
    r.realization = *y;
    r.forecast = *f;
    r.standardError = *se;
    r.observed = *observed;
    records.push_back(r);
  }
  return records;
}

}  // namespace tav
