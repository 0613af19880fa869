/*
 * Writes and reads two text files, one of ordinates and one of periods, one item a line. Two
 * writers build the full list of lines and hand it to ReplaceWithLines; the third appends a single
 * period to what the file holds. The readers take all lines first, then convert them in order, and
 * the first bad line ends the read with a failure instead of a partial result.
 */
#include "files/persalt_files.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "files/append_file.h"
#include "files/handover_lines.h"
#include "num/core/c_number.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

std::string FloatItem(float v) {
  // Seven significant digits, as "%.7g" writes them in the "C" locale.
  char cell[32];
  // Widening to double is exact, so the digits are those of the float: 0.1f becomes
  // 0.10000000149..., and seven digits give 0.1. Such text stays well under 32 characters, so the
  // error code of the result is not looked at.
  const auto written = std::to_chars(cell, cell + sizeof cell, static_cast<double>(v), std::chars_format::general, 7);
  return WrittenNumber(CNumberValue(std::string_view(cell, static_cast<size_t>(written.ptr - cell))));
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

bool WritePeriodogramFile(const std::filesystem::path& path, const PeriodogramFile& file) {
  std::vector<std::string> lines;
  lines.reserve(file.ordinate.size() + 2);
  lines.push_back(WrittenInteger(file.gridPoints));
  lines.push_back(WrittenText(file.title));
  for (float v : file.ordinate) lines.push_back(FloatItem(v));
  return ReplaceWithLines(path, lines);
}

ReadResult<PeriodogramFile> ReadPeriodogramFile(const std::filesystem::path& path, bool onGrid) {
  const ReadResult<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->empty()) return EmptyFileFailure(path);
  PeriodogramFile file;
  const std::optional<int> count = IntegerOfLine((*lines)[0]);
  if (!count || *count < 1) return UnreadFileFailure(path, "line 1 holds no count of grid points");
  file.gridPoints = *count;
  // With a count of 3 and onGrid set, 4 ordinates are wanted, so the file needs at least 6 lines:
  // count, title and 4 values. Lines after those are ignored.
  const size_t values = static_cast<size_t>(*count) + (onGrid ? 1 : 0);
  if (lines->size() < values + 2) return CutShortFailure(path);
  file.title = TextOfLine((*lines)[1]);
  file.ordinate.reserve(values);
  for (size_t i = 0; i < values; ++i) {
    const std::optional<double> v = NumberOfLine((*lines)[i + 2]);
    // Ordinate i stands at index i + 2, which is line i + 3 counted from 1.
    if (!v) return NoNumberFailure(path, i + 3, (*lines)[i + 2]);
    file.ordinate.push_back(static_cast<float>(*v));
  }
  return file;
}

ReadResult<std::vector<double>> ReadChosenCycles(const std::filesystem::path& path) {
  const ReadResult<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::vector<double> periods;
  for (size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (IsBlankLine(line)) continue;
    const std::optional<double> v = NumberOfLine(line);
    if (!v) return NoNumberFailure(path, i + 1, line);
    if (*v > 0) periods.push_back(*v);
  }
  return periods;
}

bool AppendChosenCycle(const std::filesystem::path& path, double period) {
  return AppendToRegularFile(path, std::string(TrimBlanks(FormatNum(period, "##############0"))) + "\r\n");
}

bool WriteChosenCycleLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines;
  // ReadChosenCycles skips this last line as blank.
  all.emplace_back();
  return ReplaceWithLines(path, all);
}

}  // namespace tav
