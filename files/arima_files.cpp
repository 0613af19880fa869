/*
 * Turns forecast coefficients, forecast pairs, model parameters and sub-model criteria into lines
 * of text, and reads the first two back. Most writers build the whole content in memory and
 * replace the file in one call; only the criteria file grows, so EmptySubModelCriteriaFile has to
 * run before the first AppendSubModelCriteria of a search. The readers stop at the first bad line
 * and report its number counted from 1.
 */
#include "files/arima_files.h"

#include <optional>

#include "files/append_file.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "text/core/numtext.h"
#include "text/timeseries/arma_order_search_text.h"

namespace tav {

namespace fs = std::filesystem;

std::string DifferencedSeriesFile(int k) { return "Y" + std::to_string(k) + ".TMP"; }

bool WriteForecastCoefficientFile(const fs::path& path, const std::vector<double>& coefficients) {
  std::vector<std::string> lines;
  lines.reserve(coefficients.size());
  for (double a : coefficients) lines.push_back(WrittenNumber(a));
  return ReplaceWithLines(path, lines);
}

ReadResult<std::vector<double>> ReadForecastCoefficientFile(const fs::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::vector<double> a;
  a.reserve(lines->size());
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::optional<double> v = NumberOfLine((*lines)[i]);
    if (!v) return ReadFailure::OfFile(path, "line " + std::to_string(i + 1) + " is no number");
    a.push_back(*v);
  }
  return a;
}

bool WriteForecastPairsFile(const fs::path& path, const ForecastPairsFile& file) {
  std::vector<std::string> lines = {WrittenText(file.name)};
  lines.reserve(1 + 2 * file.pairs.size());
  for (const ForecastPair& p : file.pairs) {
    lines.push_back(WrittenText(p.label));
    lines.push_back(WrittenNumber(p.forecast) + "," + WrittenNumber(p.realization));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<ForecastPairsFile> ReadForecastPairsFile(const fs::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return ReadFailure::OfFile(path, "the file is empty");
  // A name line and two lines a forecast make an odd count: three forecasts give 7 lines. An even
  // count means the last label has no numbers, and the loop below would pass over it silently.
  if (lines->size() % 2 == 0) return ReadFailure::OfFile(path, "the file ends with a label without its forecast");
  ForecastPairsFile file;
  file.name = TextOfLine(lines->front());
  for (size_t i = 1; i + 1 < lines->size(); i += 2) {
    const std::string& pair = (*lines)[i + 1];
    const size_t comma = pair.find(',');
    // Without a comma this takes the whole line, which may well be a number; the missing
    // realization below is what then refuses the line.
    const std::optional<double> f = NumberOfLine(pair.substr(0, comma));
    const std::optional<double> y = comma == std::string::npos ? std::nullopt : NumberOfLine(pair.substr(comma + 1));
    if (!f || !y)
      return ReadFailure::OfFile(path, "line " + std::to_string(i + 2) + " is not a forecast and a realization");
    file.pairs.push_back({TextOfLine((*lines)[i]), *f, *y});
  }
  return file;
}

bool WriteArimaParameterFile(const fs::path& path, const std::vector<double>& theta, std::string* cause) {
  std::string bytes;
  for (double v : theta) {
    // Rounds by way of the shown text: 0.12345678 is read back as 0.123457. A value whose text
    // does not read back as a number is written unrounded.
    const NumberReading shown = ReadNumber(FormatNum(v, "##########0.000000"));
    bytes += WrittenNumber(shown.valid ? shown.value : v) + "\r\n";
  }
  return ReplaceHandOverFileContents(path, bytes, cause);
}

bool EmptySubModelCriteriaFile(const std::filesystem::path& path) { return ReplaceWithLines(path, {}); }

bool AppendSubModelCriteria(const std::filesystem::path& path, const std::vector<SubModelRecord>& records) {
  std::string bytes;
  for (const SubModelRecord& r : records)
    for (const std::string& line : SubModelRecordLines(r)) bytes += line + "\r\n";
  // No records count as success and leave the file untouched. The batch goes out in a single
  // append, so a failed write is taken back for all its records together.
  return bytes.empty() || AppendToRegularFile(path, bytes);
}

}  // namespace tav
